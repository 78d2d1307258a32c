#pragma once

// The correction window of one photo of an editor's draft: the untouched
// photo beside the corrected one on the crop canvas (or its printed page),
// the trimming, manual and automatic controls, and the copies. It works on
// private copies of the photo's correction and copies and writes them into
// the draft only on "Confirm". The photo is followed by its id, so edits of
// the photo list under the window never redirect it to another photo.

#include "model/Adjustments.h"
#include "model/PhotoItem.h"
#include "printer/PrintGeometry.h"

#include <QImage>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

class AppState;
class CorrectionControls;
class CropEditor;
class ImagePane;
class OrderDraft;
class PreviewSlot;
class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;

class ImageCorrectionView : public QWidget {
    Q_OBJECT

public:
    ImageCorrectionView(AppState& state, OrderDraft& draft, const QUuid& photoId, std::function<void()> close,
                        QWidget* parent = nullptr);

    // The photo in the draft now, none when it left the draft.
    std::optional<PhotoItem> photo() const;
    std::optional<PrintGeometry> geometry() const;
    bool cropLocked() const;

    const Adjustments& adjustments() const { return m_a; }
    // A change by a control, with the window's reactions.
    void setAdjustments(const Adjustments& a);
    qint64 copies() const { return m_copies; }
    void setCopies(qint64 copies);
    void setIccProof(bool on);
    void setRollPreview(bool on);

    // A new prepared preview in the background; the latest request wins.
    void render();
    // The printed page in the background (roll preview).
    void renderPage();
    // Writes the correction and copies into the draft and closes; nothing
    // when the photo left the draft.
    void confirm();

    // The latest prepared request and how its answer is taken.
    quint64 token() const { return m_token; }
    void acceptPrepared(quint64 token, const std::optional<QImage>& image);
    bool hasOriginal() const { return !m_original.isNull(); }
    bool hasPrepared() const { return !m_prepared.isNull(); }
    const QImage& prepared() const { return m_prepared; }
    const QImage& page() const { return m_page; }

    CorrectionControls* controls() const { return m_controls; }
    CropEditor* cropEditor() const { return m_crop; }
    QWidget* imageArea() const;
    QWidget* zoomBar() const { return m_zoomBar; }
    QSlider* zoomSlider() const { return m_zoomSlider; }
    QLabel* zoomHint() const { return m_hint; }
    QLabel* message() const { return m_message; }
    QCheckBox* iccBox() const { return m_icc; }
    QCheckBox* rollBox() const { return m_roll; }
    QCheckBox* darkenBox() const { return m_darken; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* closeButton() const { return m_closeButton; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    QWidget* buildZoomBar();
    void refresh();
    void loadOriginal(const QString& path);

    AppState& m_state;
    OrderDraft& m_draft;
    QUuid m_id;
    std::function<void()> m_close;

    Adjustments m_a;
    qint64 m_copies = 1;
    QImage m_original;
    QImage m_prepared;
    QImage m_page;
    bool m_iccProof = false;
    bool m_rollPreview = false;
    bool m_shown = false;
    quint64 m_token = 0;
    std::optional<QString> m_iccMedia; // the paper type last looked up
    bool m_iccFound = false;
    PreviewSlot* m_pageSlot;

    QLabel* m_titleName = nullptr;
    QLabel* m_footName = nullptr;
    QLabel* m_modified = nullptr;
    ImagePane* m_originalPane = nullptr;
    QStackedWidget* m_area = nullptr;
    CropEditor* m_crop = nullptr;
    ImagePane* m_pagePane = nullptr;
    QLabel* m_message = nullptr;
    QWidget* m_busy = nullptr;
    QWidget* m_zoomBar = nullptr;
    QSlider* m_zoomSlider = nullptr;
    QLabel* m_zoomPercent = nullptr;
    QLabel* m_hint = nullptr;
    QCheckBox* m_icc = nullptr;
    QCheckBox* m_roll = nullptr;
    QCheckBox* m_darken = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_closeButton = nullptr;
    CorrectionControls* m_controls = nullptr;
};
