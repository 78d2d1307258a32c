/*
 * Holds the correction library's editing state apart from its widgets: the selected entry, a draft
 * copy of it, a message line and a before/after preview. Selecting loads the stored entry into the
 * draft, and editDraft changes only the draft. New, copy, delete and save build a new list, hand
 * it to AppState and save it, reporting a failure through the message. Each draft change or sample
 * choice asks SampleRenderer for a new preview pair, which arrives through its finished signal.
 */
#include "ui/presets/CorrectionLibraryState.h"

#include "app/AppState.h"
#include "model/AppError.h"
#include "render/SampleProof.h"
#include "ui/presets/SampleRenderer.h"

#include <algorithm>

// The renderer is a child of this object and is destroyed with it.
CorrectionLibraryState::CorrectionLibraryState(AppState& state, SampleDialog sampleFile, QObject* parent)
    : QObject(parent), m_app(state), m_sampleFile(std::move(sampleFile)), m_renderer(new SampleRenderer(this))
{
    // A failed load posts nothing: both pictures stay.
    connect(m_renderer, &SampleRenderer::finished, this, [this](const SampleRenderer::Result& result) {
        if (!result || result->size() != 2)
            return;
        // A null image in the pair becomes an empty picture on that side only.
        const auto image = [](const QImage& i) { return i.isNull() ? std::nullopt : std::optional<QImage>(i); };
        m_before = image(result->at(0));
        m_after = image(result->at(1));
        Q_EMIT sampleChanged();
    });
}

CorrectionLibraryState::~CorrectionLibraryState() = default;

void CorrectionLibraryState::appear()
{
    // Selects the first stored entry only when nothing is selected and the library is not empty.
    if (!m_selected && !m_app.corrections().isEmpty())
        select(m_app.corrections().first().id);
}

void CorrectionLibraryState::select(std::optional<QUuid> id)
{
    // Selecting the current id again does nothing, so unsaved draft edits survive a click on the
    // same row.
    if (id == m_selected)
        return;
    m_selected = id;
    std::optional<CorrectionPreset> loaded;
    // An id missing from the list, or no id, leaves loaded empty, which clears the draft.
    if (id)
        for (const CorrectionPreset& c : m_app.corrections())
            if (c.id == *id) {
                loaded = c;
                break;
            }
    Q_EMIT selectedChanged();
    // The message is cleared on every change of selection.
    setMessage(QString());
    // When the loaded entry already equals the draft, setDraft would return early, so render() is
    // called directly to refresh the preview.
    if (loaded != m_draft)
        setDraft(loaded);
    else
        render();
}

void CorrectionLibraryState::setDraft(const std::optional<CorrectionPreset>& draft)
{
    // An equal draft emits nothing and does not render again.
    if (draft == m_draft)
        return;
    m_draft = draft;
    Q_EMIT draftChanged();
    render();
}

void CorrectionLibraryState::editDraft(const std::function<void(CorrectionPreset&)>& change)
{
    // Without a draft the change is dropped. Otherwise it is applied to a copy, and setDraft emits
    // only if the change altered something.
    if (!m_draft)
        return;
    CorrectionPreset c = *m_draft;
    change(c);
    setDraft(c);
}

void CorrectionLibraryState::setMessage(const QString& text)
{
    if (text == m_message)
        return;
    m_message = text;
    Q_EMIT messageChanged();
}

std::optional<QString> CorrectionLibraryState::storeList(const QList<CorrectionPreset>& list)
{
    // AppState takes the list before the write, so if saving throws, the in-memory list already
    // holds the change and only the error text is returned.
    m_app.setCorrections(list);
    try {
        m_app.saveCorrections();
    } catch (const std::exception& e) {
        return errorText(e);
    }
    return std::nullopt;
}

void CorrectionLibraryState::newEntry()
{
    // The default name numbers from the current count plus one; with 3 entries it is "Yeni ayar
    // 4".
    const CorrectionPreset entry{.name = QStringLiteral("Yeni ayar ") + QString::number(m_app.corrections().size() + 1)};
    QList<CorrectionPreset> list = m_app.corrections();
    list.append(entry);
    const auto failed = storeList(list);
    // select runs after the store so the draft loads from the new list. A failure message is set
    // after select, because select clears the message.
    select(entry.id);
    if (failed)
        setMessage(*failed);
}

void CorrectionLibraryState::copyEntry()
{
    if (!m_draft)
        return;
    // The copy starts from the draft, including unsaved edits, and gets a new id so it stays a
    // separate entry.
    CorrectionPreset copy = *m_draft;
    copy.id = QUuid::createUuid();
    copy.name += QStringLiteral(" (kopya)");
    QList<CorrectionPreset> list = m_app.corrections();
    list.append(copy);
    const auto failed = storeList(list);
    select(copy.id);
    if (failed)
        setMessage(*failed);
}

void CorrectionLibraryState::clearValues()
{
    editDraft([](CorrectionPreset& c) { c.adjustments = Adjustments(); });
}

void CorrectionLibraryState::deleteEntry()
{
    if (!m_draft)
        return;
    const QUuid id = m_draft->id;
    QList<CorrectionPreset> list = m_app.corrections();
    list.removeIf([id](const CorrectionPreset& c) { return c.id == id; });
    const auto failed = storeList(list);
    // Selecting none empties the draft.
    select(std::nullopt);
    if (failed)
        setMessage(*failed);
}

void CorrectionLibraryState::save()
{
    if (!m_draft)
        return;
    // Spaces and tabs only: line breaks stay part of the name.
    QString name = m_draft->name;
    const auto blank = [](QChar ch) { return ch == QLatin1Char(' ') || ch == QLatin1Char('\t'); };
    // For example, "  Warm\t" becomes "Warm", and a name made only of spaces and tabs is refused
    // with a message.
    qsizetype from = 0, to = name.size();
    while (from < to && blank(name.at(from)))
        ++from;
    while (to > from && blank(name.at(to - 1)))
        --to;
    name = name.mid(from, to - from);
    if (name.isEmpty()) {
        setMessage(QStringLiteral("Ad boş olamaz."));
        return;
    }
    // The trimmed name goes only into the stored entry; m_draft keeps the text as typed.
    CorrectionPreset entry = *m_draft;
    entry.name = name;
    QList<CorrectionPreset> list = m_app.corrections();
    const auto it = std::find_if(list.begin(), list.end(), [&](const CorrectionPreset& c) { return c.id == entry.id; });
    // An entry removed meanwhile (import, restore) is added again rather
    // than lost.
    if (it != list.end())
        *it = entry;
    else
        list.append(entry);
    const auto failed = storeList(list);
    // On success savedMessage() is shown, and the window colours a message by its leading word.
    setMessage(failed ? *failed : savedMessage());
}

void CorrectionLibraryState::pickSample()
{
    // An unset dialog function or an empty path changes nothing.
    const QString path = m_sampleFile ? m_sampleFile() : QString();
    if (path.isEmpty())
        return;
    setSampleURL(path);
}

void CorrectionLibraryState::setSampleURL(const QString& path)
{
    m_sampleURL = path;
    render();
}

void CorrectionLibraryState::render()
{
    // Nothing is rendered unless there is both a sample path and a draft.
    if (m_sampleURL.isEmpty() || !m_draft)
        return;
    // The path and adjustments are copied into the job, so it does not read this object's members
    // when it runs.
    const QString path = m_sampleURL;
    const Adjustments adjustments = m_draft->adjustments;
    m_renderer->request([=]() -> SampleRenderer::Result {
        const SampleProof::Pair pair = SampleProof::correctionPair(path, adjustments);
        return QList<QImage>{pair.before, pair.after};
    });
}
