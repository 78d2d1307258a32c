/*
 * Holds the preset editor's state and carries out its list operations against AppState. Selecting
 * a preset copies it into m_draft. Edits pass through setDraft or editDraft, which emit
 * draftChanged and re-render the sample. The stored list changes only through storeList, which
 * replaces AppState's presets and then writes them. Add, copy and delete first store the new list
 * and then select the resulting id, so the draft is reloaded from the stored list. Sample proofs
 * are handed to SampleRenderer as closures, and their finished results arrive through setSample.
 * Prompts come through the Dialogs callbacks, and any of them may be empty.
 */
#include "ui/presets/PresetEditorState.h"

#include "app/AppState.h"
#include "model/AppError.h"
#include "model/NameMatch.h"
#include "model/PhotoItem.h"
#include "model/Pricing.h"
#include "render/ICC.h"
#include "render/SampleProof.h"
#include "ui/presets/PresetColumns.h"
#include "ui/presets/SampleRenderer.h"

#include <algorithm>

PresetEditorState::PresetEditorState(AppState& state, Dialogs dialogs, QObject* parent)
    : QObject(parent), m_app(state), m_dialogs(std::move(dialogs)), m_renderer(new SampleRenderer(this))
{
    connect(m_renderer, &SampleRenderer::finished, this, [this](const SampleRenderer::Result& result) {
        // A missing, empty or null result clears the sample; otherwise the first image of the list
        // becomes the sample.
        setSample(result && !result->isEmpty() && !result->first().isNull() ? std::optional<QImage>(result->first())
                                                                            : std::nullopt);
    });
}

PresetEditorState::~PresetEditorState() = default;

std::optional<QString> PresetEditorState::saveProblem(const Preset& p, const QList<Preset>& presets)
{
    // Checks run in order and the first failure's text is returned: empty name, tariff validity,
    // whether a print geometry can be built at a width of 330, then a name clash with another id.
    if (p.name.isEmpty())
        return QStringLiteral("Preset adı boş olamaz.");
    if (auto problem = Pricing::validate(p))
        return problem;
    try {
        PrintGeometry::make(p, 330);
    } catch (const std::exception& e) {
        return errorText(e);
    }
    for (const Preset& other : presets)
        if (other.id != p.id && sameName(other.name, p.name))
            return QStringLiteral("Bu adla başka bir preset var.");
    return std::nullopt;
}

Preset PresetEditorState::sortedTariff(Preset p)
{
    // Stable sorts, so entries with equal minQty or equal photos keep the order they were entered
    // in.
    std::stable_sort(p.tiers.begin(), p.tiers.end(),
                     [](const PriceTier& a, const PriceTier& b) { return a.minQty < b.minQty; });
    std::stable_sort(p.packages.begin(), p.packages.end(),
                     [](const PackagePrice& a, const PackagePrice& b) { return a.photos < b.photos; });
    return p;
}

QList<Preset> PresetEditorState::list() const
{
    return PresetColumns::filter(m_app.presets(), m_favOnly, m_mediaFilter, m_search);
}

// Requires a draft and at least two stored presets, so this path never deletes the last one.
bool PresetEditorState::canDelete() const { return m_draft && m_app.presets().size() >= 2; }

std::optional<PrintGeometry> PresetEditorState::rollLayout() const
{
    if (!m_draft)
        return std::nullopt;
    try {
        // A draft that cannot be laid out on the roll width from settings throws; this is reported
        // as no layout rather than as an error.
        return PrintGeometry::make(*m_draft, m_app.settings().rollWidth);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool PresetEditorState::iccAvailable() const
{
    return ICC::profileURL(m_draft ? m_draft->media : QStringLiteral("Glossy")).has_value();
}

void PresetEditorState::appear()
{
    // Acts only when nothing is selected, so reopening the window keeps the earlier selection.
    if (!m_selected && !m_app.presets().isEmpty())
        select(m_app.defaultPreset().id);
}

void PresetEditorState::select(std::optional<qint64> id)
{
    // Selecting the current id again does nothing, which keeps unsaved draft edits.
    if (id == m_selected)
        return;
    Q_EMIT selectionChanging();
    m_selected = id;
    std::optional<Preset> loaded;
    // An id that is not in the list leaves the draft empty while m_selected still holds that id.
    if (id)
        for (const Preset& p : m_app.presets())
            if (p.id == *id) {
                loaded = p;
                break;
            }
    m_draft = loaded;
    Q_EMIT selectedChanged();
    Q_EMIT draftChanged();
    setMessage(QString());
    renderSample();
}

void PresetEditorState::setDraft(const Preset& p)
{
    // Without a draft, or when nothing differs, there is no signal and no re-render.
    if (!m_draft || *m_draft == p)
        return;
    m_draft = p;
    Q_EMIT draftChanged();
    renderSample();
}

void PresetEditorState::editDraft(const std::function<void(Preset&)>& change)
{
    if (!m_draft)
        return;
    // Edits a copy and then goes through setDraft, whose equality check decides whether anything
    // is emitted.
    Preset p = *m_draft;
    change(p);
    setDraft(p);
}

void PresetEditorState::setSearch(const QString& text)
{
    if (text == m_search)
        return;
    m_search = text;
    Q_EMIT filterChanged();
}

void PresetEditorState::setFavOnly(bool on)
{
    if (on == m_favOnly)
        return;
    m_favOnly = on;
    Q_EMIT filterChanged();
}

void PresetEditorState::setMediaFilter(const QString& media)
{
    if (media == m_mediaFilter)
        return;
    m_mediaFilter = media;
    Q_EMIT filterChanged();
}

void PresetEditorState::setMessage(const QString& text)
{
    if (text == m_message)
        return;
    m_message = text;
    Q_EMIT messageChanged();
}

void PresetEditorState::setIccProof(bool on)
{
    if (on == m_iccProof)
        return;
    m_iccProof = on;
    Q_EMIT iccProofChanged();
    renderSample();
}

qint64 PresetEditorState::nextId() const
{
    // One past the largest stored id, e.g. ids 1, 4, 2 give 5; an empty list gives 1.
    qint64 top = 0;
    for (const Preset& p : m_app.presets())
        top = std::max(top, p.id);
    return top + 1;
}

std::optional<QString> PresetEditorState::storeList(const QList<Preset>& list)
{
    // AppState's list is replaced before the write is tried, so after a failed write it still
    // holds the new list and only the error text comes back.
    m_app.setPresets(list);
    try {
        m_app.savePresets();
    } catch (const std::exception& e) {
        return errorText(e);
    }
    return std::nullopt;
}

void PresetEditorState::newPreset()
{
    const qint64 n = nextId();
    Preset p{n, QStringLiteral("Yeni preset ") + QString::number(n), 152, 102};
    // Starts as a favourite, so it also shows when the table is filtered to favourites.
    p.favorite = true;
    QList<Preset> list = m_app.presets();
    list.append(p);
    const auto failed = storeList(list);
    // Selected even when the write failed, because it is already in AppState's list; the error
    // then replaces the message that select cleared.
    select(n);
    if (failed)
        setMessage(*failed);
}

void PresetEditorState::copyPreset()
{
    if (!m_draft)
        return;
    // A copy that save would refuse for its name or tariff would also make
    // every later export unreadable, so it is refused here.
    if (m_draft->name.trimmed().isEmpty()) {
        setMessage(QStringLiteral("Preset adı boş olamaz."));
        return;
    }
    if (auto problem = Pricing::validate(*m_draft)) {
        setMessage(*problem);
        return;
    }
    Preset c = *m_draft;
    // The copy gets a fresh id and is never the default, so the list keeps a single default.
    c.id = nextId();
    c.name += QStringLiteral(" (kopya)");
    c.isDefault = false;
    QList<Preset> list = m_app.presets();
    list.append(c);
    const auto failed = storeList(list);
    select(c.id);
    if (failed)
        setMessage(*failed);
}

void PresetEditorState::move(int step)
{
    if (!m_draft)
        return;
    QList<Preset> list = m_app.presets();
    // Finds the draft by id in the stored list; a draft whose id is not stored is not moved.
    const auto it = std::find_if(list.begin(), list.end(), [&](const Preset& p) { return p.id == m_draft->id; });
    if (it == list.end())
        return;
    const qsizetype i = it - list.begin();
    const qsizetype j = i + step;
    // A step past either end is ignored, e.g. -1 on the first row or +1 on the last.
    if (j < 0 || j >= list.size())
        return;
    // Only the order changes; the selection and the draft stay on the same id.
    list.swapItemsAt(i, j);
    if (const auto failed = storeList(list))
        setMessage(*failed);
}

void PresetEditorState::makeDefault()
{
    if (!m_draft)
        return;
    QList<Preset> list = m_app.presets();
    for (Preset& p : list)
        p.isDefault = p.id == m_draft->id;
    const auto failed = storeList(list);
    // The draft is flagged as well, so a later save() does not write the old flag back.
    editDraft([](Preset& p) { p.isDefault = true; });
    setMessage(failed ? *failed : QStringLiteral("Kaydedildi. Yeni siparişler bu presetle açılır."));
}

void PresetEditorState::deletePreset()
{
    if (!canDelete())
        return;
    // A missing confirm callback counts as a refusal, so nothing is deleted without an answer.
    if (!m_dialogs.confirm
        || !m_dialogs.confirm(m_draft->name + QStringLiteral(" silinsin mi?"),
                              QStringLiteral("Bu işlem yalnızca yeni siparişlerdeki preset listesinden siler. "
                                             "Arşivdeki eski siparişlerin kâğıt ve renk ayarları korunur."),
                              QStringLiteral("Sil")))
        return;
    const qint64 id = m_draft->id;
    QList<Preset> list = m_app.presets();
    list.removeIf([id](const Preset& p) { return p.id == id; });
    // When the deleted preset was the default, the first remaining preset takes the flag.
    if (!list.isEmpty() && std::none_of(list.begin(), list.end(), [](const Preset& p) { return p.isDefault; }))
        list.first().isDefault = true;
    const auto failed = storeList(list);
    // Selects the first remaining preset, or clears both selection and draft when no preset is
    // left.
    select(list.isEmpty() ? std::nullopt : std::optional<qint64>(list.first().id));
    if (failed)
        setMessage(*failed);
}

void PresetEditorState::exportPresets()
{
    // A missing callback and an empty path both count as cancelled.
    const QString path = m_dialogs.exportFile ? m_dialogs.exportFile(QStringLiteral("Kirimat-Presetler.json")) : QString();
    if (path.isEmpty())
        return;
    try {
        m_app.exportSettings(path);
        setMessage(QStringLiteral("Kaydedildi: presetler ve renk ayarları dışa aktarıldı."));
    } catch (const std::exception& e) {
        setMessage(errorText(e));
    }
}

void PresetEditorState::importPresets()
{
    const QString path = m_dialogs.importFile ? m_dialogs.importFile() : QString();
    if (path.isEmpty())
        return;
    try {
        // The counts of added presets and corrections go into the message; a failed import shows
        // its error text instead.
        const auto added = m_app.importSettings(path);
        setMessage(QStringLiteral("Kaydedildi: %1 preset, %2 renk ayarı eklendi. Mevcutlar silinmedi.")
                       .arg(added.presets)
                       .arg(added.corrections));
    } catch (const std::exception& e) {
        setMessage(errorText(e));
    }
}

void PresetEditorState::save()
{
    if (!m_draft)
        return;
    Preset p = *m_draft;
    // Only this copy is trimmed before the checks, and the trimmed name is what gets stored and
    // put back into the draft.
    p.name = p.name.trimmed();
    if (auto problem = saveProblem(p, m_app.presets())) {
        setMessage(*problem);
        return;
    }
    // The tariff is sorted only after every check has passed.
    p = sortedTariff(p);
    QList<Preset> list = m_app.presets();
    const auto it = std::find_if(list.begin(), list.end(), [&](const Preset& q) { return q.id == p.id; });
    // Replaces the preset in place, keeping its position, or appends it when its id is not in the
    // list.
    if (it != list.end())
        *it = p;
    else
        list.append(p);
    const auto failed = storeList(list);
    // The draft takes the trimmed, sorted version even when the write failed.
    setDraft(p);
    if (failed) {
        setMessage(*failed);
        return;
    }
    QString text = savedMessage();
    // rollLayout reads m_draft, which is now the saved preset, so the roll-fit warning refers to
    // what was saved.
    if (!rollLayout())
        text += QStringLiteral(" Bu preset takılı ruloya uymuyor.");
    setMessage(text);
}

void PresetEditorState::pickSample()
{
    const QString path = m_dialogs.sampleFile ? m_dialogs.sampleFile() : QString();
    if (path.isEmpty())
        return;
    setSampleURL(path);
}

void PresetEditorState::setSampleURL(const QString& path)
{
    // Any path is taken, including an empty one, which makes renderSample clear the proof.
    m_sampleURL = path;
    renderSample();
}

void PresetEditorState::renderSample()
{
    const std::optional<PrintGeometry> geometry = rollLayout();
    if (m_sampleURL.isEmpty() || !m_draft || !geometry) {
        // Supersedes renders still running, so none of them replaces the warning.
        m_renderer->clear();
        setSample(std::nullopt);
        return;
    }
    // The inputs are copied into locals, so the queued closure works on these copies and later
    // draft edits cannot change a render already requested.
    const QString path = m_sampleURL;
    const Preset preset = *m_draft;
    // The proof uses the adjustments AppState derives for this preset.
    const Adjustments adjustments = m_app.initialAdjustments(preset);
    const PrintGeometry layout = *geometry;
    const bool icc = m_iccProof;
    m_renderer->request([=]() -> SampleRenderer::Result {
        return QList<QImage>{SampleProof::proofPage(path, preset, adjustments, layout, icc)};
    });
}

void PresetEditorState::setSample(const std::optional<QImage>& image)
{
    // Clearing an already empty sample emits nothing; setting any image emits sampleChanged, even
    // when it equals the current one.
    if (!image && !m_sample)
        return;
    m_sample = image;
    Q_EMIT sampleChanged();
}
