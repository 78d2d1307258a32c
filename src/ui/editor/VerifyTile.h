#pragma once

// One photo of the verify grid: its print preview, its name, its Y M C D
// steps, the brush that opens its correction window, and its copies. The
// tile follows its photo by id and changes it inside the shared draft; it
// reloads the preview whenever the photo or the order's preset changes and
// keeps the old picture on screen until the newest request answers.

#include "model/PhotoItem.h"
#include "model/Preset.h"

#include <QUuid>
#include <QWidget>
#include <optional>

class AppState;
class CopiesControl;
class ElidedLabel;
class OrderDraft;
class PreviewSlot;
class QPushButton;
class TilePreview;
class YMCDBox;

class VerifyTile : public QWidget {
    Q_OBJECT
public:
    VerifyTile(AppState& state, OrderDraft& draft, const QUuid& photoId, bool tall, int height = 190,
               QWidget* parent = nullptr);

    const QUuid& photoId() const { return m_id; }
    double dpi() const { return m_tall ? 110 : 60; }
    // Requests the preview of the photo as it is now.
    void load();
    // Opens the photo's correction window.
    void openCorrection();

    PreviewSlot* slot() const { return m_slot; }
    QWidget* preview() const;
    QList<YMCDBox*> boxes() const { return m_boxes; }
    QPushButton* brushButton() const { return m_brush; }
    CopiesControl* copiesControl() const { return m_copies; }
    ElidedLabel* nameLabel() const { return m_name; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::optional<PhotoItem> photo() const;
    void draftChanged();
    void edit(const std::function<void(PhotoItem&)>& change);

    AppState& m_state;
    OrderDraft& m_draft;
    QUuid m_id;
    bool m_tall;
    PreviewSlot* m_slot;
    std::optional<PhotoItem> m_loadedPhoto; // as last requested
    std::optional<Preset> m_loadedPreset;

    TilePreview* m_preview;
    ElidedLabel* m_name;
    QList<YMCDBox*> m_boxes;
    QPushButton* m_brush;
    CopiesControl* m_copies;
};
