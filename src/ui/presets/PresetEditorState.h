#pragma once

// The preset editor without its widgets: the selection, the working copy
// (draft) of the selected preset, the table filters, the message line and
// the sample proof, with the list operations and the save. Every change of
// the list is written to presets.json at once; the draft only by save().
// Main thread only.

#include "model/Preset.h"
#include "printer/PrintGeometry.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppState;
class SampleRenderer;

class PresetEditorState : public QObject {
    Q_OBJECT
public:
    // The operator's answers; an empty path means cancelled.
    struct Dialogs {
        std::function<bool(const QString& title, const QString& text, const QString& ok)> confirm;
        std::function<QString(const QString& proposedName)> exportFile;
        std::function<QString()> importFile;
        std::function<QString()> sampleFile;
    };

    PresetEditorState(AppState& state, Dialogs dialogs, QObject* parent = nullptr);
    ~PresetEditorState() override;

    static QString savedMessage() { return QStringLiteral("Kaydedildi. Yeni siparişlerde geçerli; mevcut siparişte preseti yeniden seçin."); }
    // The first failed check of save for a preset with its name trimmed.
    static std::optional<QString> saveProblem(const Preset& trimmed, const QList<Preset>& presets);
    // Tiers by minimum and packages by photos, both stable.
    static Preset sortedTariff(Preset p);

    AppState& app() const { return m_app; }
    const std::optional<qint64>& selected() const { return m_selected; }
    const std::optional<Preset>& draft() const { return m_draft; }
    const QString& search() const { return m_search; }
    bool favOnly() const { return m_favOnly; }
    const QString& mediaFilter() const { return m_mediaFilter; }
    const QString& message() const { return m_message; }
    const QString& sampleURL() const { return m_sampleURL; }
    const std::optional<QImage>& sample() const { return m_sample; }
    bool iccProof() const { return m_iccProof; }

    // The presets the table shows.
    QList<Preset> list() const;
    bool canDelete() const;
    // The draft laid out on the mounted roll; none without a draft or when it does not fit.
    std::optional<PrintGeometry> rollLayout() const;
    // An ICC profile is installed for the draft's paper ("Glossy" without a draft).
    bool iccAvailable() const;

    // The window appeared: selects the default preset when nothing is.
    void appear();
    // Loads the preset of `id` into the draft, clears the message and
    // renders the proof; nothing when `id` is the current selection.
    void select(std::optional<qint64> id);
    // Replaces the draft (nothing without one).
    void setDraft(const Preset& p);
    void editDraft(const std::function<void(Preset&)>& change);
    void setSearch(const QString& text);
    void setFavOnly(bool on);
    void setMediaFilter(const QString& media);
    void setMessage(const QString& text);
    void setIccProof(bool on);

    void newPreset();
    void copyPreset();
    void move(int step);
    void makeDefault();
    void deletePreset();
    void exportPresets();
    void importPresets();
    void save();
    void pickSample();
    void setSampleURL(const QString& path);
    void renderSample();
    SampleRenderer& renderer() const { return *m_renderer; }

Q_SIGNALS:
    // Another preset is about to be loaded: an edit still open in a control
    // must be finished now, while it still writes to the current draft.
    void selectionChanging();
    void selectedChanged();
    void draftChanged();
    void filterChanged();
    void messageChanged();
    void sampleChanged();
    void iccProofChanged();

private:
    qint64 nextId() const;
    // Writes the list; the error text, or none.
    std::optional<QString> storeList(const QList<Preset>& list);
    void setSample(const std::optional<QImage>& image);

    AppState& m_app;
    Dialogs m_dialogs;
    SampleRenderer* m_renderer;
    std::optional<qint64> m_selected;
    std::optional<Preset> m_draft;
    QString m_search;
    bool m_favOnly = false;
    QString m_mediaFilter = QStringLiteral("All");
    QString m_message;
    QString m_sampleURL;
    std::optional<QImage> m_sample;
    bool m_iccProof = false;
};
