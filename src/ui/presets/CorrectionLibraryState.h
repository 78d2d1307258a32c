#pragma once

// The correction library window without its widgets: the selection, the
// working copy (draft) of the selected entry, the message line and the
// before/after sample. New, Copy, Delete and Register / Modify write
// corrections.json; Clear Values changes the draft only. Main thread only.

#include "model/CorrectionPreset.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class AppState;
class SampleRenderer;

class CorrectionLibraryState : public QObject {
    Q_OBJECT
public:
    // The sample photo the operator chooses; empty when cancelled.
    using SampleDialog = std::function<QString()>;

    CorrectionLibraryState(AppState& state, SampleDialog sampleFile, QObject* parent = nullptr);
    ~CorrectionLibraryState() override;

    static QString savedMessage()
    {
        return QStringLiteral("Kaydedildi. Edit Preset → Kayıtlı renk ayarı seç ile kullanabilirsiniz.");
    }

    AppState& app() const { return m_app; }
    const std::optional<QUuid>& selected() const { return m_selected; }
    const std::optional<CorrectionPreset>& draft() const { return m_draft; }
    const QString& message() const { return m_message; }
    const QString& sampleURL() const { return m_sampleURL; }
    const std::optional<QImage>& before() const { return m_before; }
    const std::optional<QImage>& after() const { return m_after; }

    void appear();
    void select(std::optional<QUuid> id);
    void editDraft(const std::function<void(CorrectionPreset&)>& change);

    void newEntry();
    void copyEntry();
    void clearValues();
    void deleteEntry();
    void save();
    void pickSample();
    void setSampleURL(const QString& path);
    void render();
    SampleRenderer& renderer() const { return *m_renderer; }

Q_SIGNALS:
    void selectedChanged();
    void draftChanged();
    void messageChanged();
    void sampleChanged();

private:
    void setDraft(const std::optional<CorrectionPreset>& draft);
    void setMessage(const QString& text);
    std::optional<QString> storeList(const QList<CorrectionPreset>& list);

    AppState& m_app;
    SampleDialog m_sampleFile;
    SampleRenderer* m_renderer;
    std::optional<QUuid> m_selected;
    std::optional<CorrectionPreset> m_draft;
    QString m_message;
    QString m_sampleURL;
    std::optional<QImage> m_before;
    std::optional<QImage> m_after;
};
