// Reading what the CUPS tools print, from answers recorded on the test CUPS
// (tests/cups-harness) and from broken ones written by hand.
#include "model/Preset.h"
#include "printer/CUPS.h"
#include "printer/PrinterFixture.h"
#include "printer/PrintGeometry.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using PrinterFixture::fixedOptions;
using PrinterFixture::o;
using PrinterFixture::preset;

QString fixture(const char* name)
{
    QFile f(QStringLiteral(KIRI_SOURCE_DIR "/tests/printer/fixtures/ipptool/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << name;
    return QString::fromUtf8(f.readAll());
}

InkLevel ink(const char* name, qint64 level, const char* color)
{
    return InkLevel{QString::fromUtf8(name), level, QString::fromUtf8(color)};
}

// ippTest builds an ipptool test block. The attribute names are joined with commas into one
// requested-attributes line, and each name also gets its own DISPLAY line. The third argument is
// placed as its own line right after the printer-uri line.
TEST(CUPSParseTest, TestFileText)
{
    EXPECT_EQ(CUPS::ippTest(QStringLiteral("Get-Jobs"), {QStringLiteral("job-id"), QStringLiteral("job-state")},
                            QStringLiteral("  ATTR keyword which-jobs completed"), true),
              QStringLiteral("{\n"
                             "  OPERATION Get-Jobs\n"
                             "  GROUP operation-attributes-tag\n"
                             "  ATTR charset attributes-charset utf-8\n"
                             "  ATTR naturalLanguage attributes-natural-language en\n"
                             "  ATTR uri printer-uri $uri\n"
                             "  ATTR keyword which-jobs completed\n"
                             "  ATTR keyword requested-attributes job-id,job-state\n"
                             "  DISPLAY job-id\n"
                             "  DISPLAY job-state\n"
                             "}"));
    // With the last argument false, the printer-uri line is left out. That slot and the empty
    // extra-text slot stay as two blank lines, so the block keeps a fixed shape.
    EXPECT_EQ(CUPS::ippTest(QStringLiteral("CUPS-Get-Printers"), {QStringLiteral("printer-name")}, {}, false),
              QStringLiteral("{\n"
                             "  OPERATION CUPS-Get-Printers\n"
                             "  GROUP operation-attributes-tag\n"
                             "  ATTR charset attributes-charset utf-8\n"
                             "  ATTR naturalLanguage attributes-natural-language en\n"
                             "\n"
                             "\n"
                             "  ATTR keyword requested-attributes printer-name\n"
                             "  DISPLAY printer-name\n"
                             "}"));
}

TEST(CUPSParseTest, ReadySnapshot)
{
    // parseIpp turns ipptool output into an ok flag plus a list of attribute maps, one per printed
    // object.
    const CUPS::IppResponse r = CUPS::parseIpp(fixture("printer-ready.txt"));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.objects.size(), 1);
    // the request echoed before the status line and the operation attributes are not read
    EXPECT_FALSE(r.objects[0].contains(QStringLiteral("printer-uri")));
    EXPECT_FALSE(r.objects[0].contains(QStringLiteral("attributes-charset")));
    // printed with an empty value: gone
    EXPECT_FALSE(r.objects[0].contains(QStringLiteral("printer-state-message")));

    // snapshotFrom reads only the parsed response. The queue name is passed in because the
    // response does not carry it.
    const PrinterSnapshot s = CUPS::snapshotFrom(QStringLiteral("EPSON_SL_D700"), r);
    EXPECT_TRUE(s.found && s.enabled && s.accepting);
    EXPECT_EQ(s.stateText, QStringLiteral("idle"));
    EXPECT_TRUE(s.reasons.isEmpty());
    // Inks keep the printer's marker order, with name, level and colour taken together by
    // position.
    EXPECT_EQ(s.inks, (QList<InkLevel>{ink("Black", 72, "#000000"), ink("Cyan", 64, "#00A0E9"),
                                       ink("Magenta", 58, "#E4007F"), ink("Yellow", 81, "#FFF100")}));
    EXPECT_TRUE(s.ready());
    EXPECT_EQ(s.summary(), QStringLiteral("Hazır"));
}

TEST(CUPSParseTest, StoppedJammedSnapshot)
{
    // The stopped fixture has a state message. stateText joins the state word and that message
    // with " · ".
    const PrinterSnapshot s =
        CUPS::snapshotFrom(QStringLiteral("EPSON_SL_D700"), CUPS::parseIpp(fixture("printer-stopped-jam.txt")));
    EXPECT_TRUE(s.found);
    EXPECT_FALSE(s.enabled);
    EXPECT_FALSE(s.accepting);
    EXPECT_EQ(s.stateText, QStringLiteral("stopped · Paper jam in the cutter"));
    // Reasons keep the order the printer gave them.
    EXPECT_EQ(s.reasons, (QStringList{QStringLiteral("paused"), QStringLiteral("media-jam-error")}));
    // Both reasons here block printing, so blocking() returns the whole list.
    EXPECT_EQ(s.blocking(), s.reasons);
    ASSERT_EQ(s.inks.size(), 4);
    EXPECT_EQ(s.inks[2], ink("Magenta", -2, "#E4007F")); // the level the printer calls unknown
    // The summary names the paused queue rather than the jam, although both reasons are present.
    EXPECT_EQ(s.summary(), QStringLiteral("CUPS yazıcı kuyruğu duraklatılmış"));
}

TEST(CUPSParseTest, SingleValuesAndNoInks)
{
    const PrinterSnapshot one =
        CUPS::snapshotFrom(QStringLiteral("EPSON_SL_D700"), CUPS::parseIpp(fixture("printer-one-ink.txt")));
    // A marker attribute printed with a single value still gives a one-element list.
    EXPECT_EQ(one.inks, QList<InkLevel>{ink("Black", 72, "#000000")});
    EXPECT_EQ(one.stateText, QStringLiteral("processing"));
    // A low-ink warning sits before the cover error in the list. The summary still reports the
    // cover, so the warning does not decide it.
    EXPECT_EQ(one.reasons,
              (QStringList{QStringLiteral("marker-supply-low-warning"), QStringLiteral("cover-open-error")}));
    EXPECT_EQ(one.summary(), QStringLiteral("Kapak açık"));

    // A printer that reports no marker attributes is still found and ready. An empty ink list does
    // not block it.
    const PrinterSnapshot none =
        CUPS::snapshotFrom(QStringLiteral("Ofis_Lazer"), CUPS::parseIpp(fixture("printer-no-inks.txt")));
    EXPECT_TRUE(none.found);
    EXPECT_TRUE(none.inks.isEmpty());
    EXPECT_TRUE(none.ready());
}

TEST(CUPSParseTest, AnswersWithoutAPrinter)
{
    // what labels the row in failure output. ok and objects are the expected IppResponse fields
    // for that output.
    struct Row {
        const char* what;
        QString output;
        bool ok;
        qsizetype objects;
    };
    // The not-found answer has an object but is not ok. The cut-off answer is ok with one object.
    // Empty, statusless and garbage output give no objects.
    const Row rows[] = {
        {"not found", fixture("printer-not-found.txt"), false, 1},
        {"no server (ipptool prints nothing on stdout)", QString(), false, 0},
        {"cut off", fixture("broken-truncated.txt"), true, 1},
        {"no status line", fixture("broken-no-status.txt"), false, 0},
        {"garbage", fixture("broken-garbage.txt"), false, 0},
    };
    for (const Row& r : rows) {
        // SCOPED_TRACE adds the row label to every failure reported inside this loop iteration.
        SCOPED_TRACE(r.what);
        const CUPS::IppResponse resp = CUPS::parseIpp(r.output);
        EXPECT_EQ(resp.ok, r.ok);
        EXPECT_EQ(resp.objects.size(), r.objects);
        // found follows ok in every row, not the object count. The not-found row has an object but
        // no printer.
        const PrinterSnapshot s = CUPS::snapshotFrom(QStringLiteral("EPSON_SL_D700"), resp);
        // a cut-off answer still holds the state it got to
        EXPECT_EQ(s.found, r.ok);
    }
    const PrinterSnapshot lost =
        CUPS::snapshotFrom(QStringLiteral("EPSON_SL_D700"), CUPS::parseIpp(fixture("printer-not-found.txt")));
    // A queue that is not found gets a summary made of its own name plus a fixed suffix.
    EXPECT_EQ(lost.summary(), QStringLiteral("EPSON_SL_D700 bulunamadı"));
    // the half-printed colour line is no attribute; no colours means grey
    const PrinterSnapshot cut =
        CUPS::snapshotFrom(QStringLiteral("EPSON_SL_D700"), CUPS::parseIpp(fixture("broken-truncated.txt")));
    EXPECT_TRUE(cut.inks.isEmpty());
}

TEST(CUPSParseTest, OddValues)
{
    // The odd-values fixture still parses as a successful answer. Only the values inside it are
    // unusual.
    const CUPS::IppResponse r = CUPS::parseIpp(fixture("broken-odd-values.txt"));
    ASSERT_TRUE(r.ok);
    const PrinterSnapshot s = CUPS::snapshotFrom(QStringLiteral("q"), r);
    EXPECT_FALSE(s.enabled);
    EXPECT_FALSE(s.accepting); // only "true" accepts
    // A state message holding brackets and its own " = " comes through whole, after the state
    // word.
    EXPECT_EQ(s.stateText, QStringLiteral("stopped · Cover (front) = open"));
    EXPECT_EQ(s.reasons, QStringList{QStringLiteral("media-needed-report")});
    // Ink names with spaces stay whole. Each ink here comes back with the colour #888888, and two
    // of the three levels come back as -1.
    EXPECT_EQ(s.inks, (QList<InkLevel>{ink("Photo Black", 12, "#888888"), ink("Cyan", -1, "#888888"),
                                       ink("Light Magenta", -1, "#888888")}));
}

TEST(CUPSParseTest, UnsuccessfulAnswerKeepsItsObjects)
{
    // A failed status clears ok but does not drop the objects printed before it.
    const CUPS::IppResponse r = CUPS::parseIpp(fixture("broken-server-error.txt"));
    EXPECT_FALSE(r.ok);
    // printersFrom still builds entries from those objects. A missing make-and-model stays as an
    // empty third field.
    EXPECT_EQ(CUPS::printersFrom(r.objects),
              (QList<PrinterInfo>{PrinterInfo{QStringLiteral("Yarım"), QStringLiteral("usb://EPSON/SL-D800"), {}}}));
}

TEST(CUPSParseTest, PrinterList)
{
    const CUPS::IppResponse r = CUPS::parseIpp(fixture("printers.txt"));
    ASSERT_TRUE(r.ok);
    // printersFrom makes one PrinterInfo per object: name, device URI, then make and model.
    const QList<PrinterInfo> list = CUPS::printersFrom(r.objects);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0], (PrinterInfo{QStringLiteral("EPSON_SL_D700"), QStringLiteral("ipp://localhost:8632/ipp/print"),
                                    QStringLiteral("EPSON SL-D700 Series (Kirimat test)")}));
    // kind() gives the roll kind to the first queue and the sheet kind to the second.
    EXPECT_EQ(list[0].kind(), PrinterKind::epsonD700);
    EXPECT_EQ(list[1].name, QStringLiteral("Ofis_Lazer"));
    EXPECT_EQ(list[1].kind(), PrinterKind::sheet);

    // Without separators a repeated name still starts the next printer; a
    // printer whose name line is missing is skipped.
    const QString bare = QStringLiteral(
        "status-code = successful-ok (successful-ok)\n"
        "printer-name (nameWithoutLanguage) = A\n"
        "device-uri (uri) = usb://x\n"
        "printer-name (nameWithoutLanguage) = B\n"
        "-- separator --\n"
        "device-uri (uri) = file:///dev/null\n"
        "printer-make-and-model (textWithoutLanguage) = Nameless\n"
        "-- separator --\n"
        "printer-name (nameWithoutLanguage) = C\n");
    const QList<PrinterInfo> three = CUPS::printersFrom(CUPS::parseIpp(bare).objects);
    EXPECT_EQ(three, (QList<PrinterInfo>{PrinterInfo{QStringLiteral("A"), QStringLiteral("usb://x"), {}},
                                         PrinterInfo{QStringLiteral("B"), {}, {}},
                                         PrinterInfo{QStringLiteral("C"), {}, {}}}));
}

TEST(CUPSParseTest, JobLists)
{
    const CUPS::IppResponse pending = CUPS::parseIpp(fixture("jobs-not-completed.txt"));
    ASSERT_TRUE(pending.ok);
    ASSERT_EQ(pending.objects.size(), 2);
    // Values are kept as plain text, so a job id is compared as the string "3".
    EXPECT_EQ(pending.objects[0].value(QStringLiteral("job-id")), QStringLiteral("3"));
    EXPECT_EQ(pending.objects[0].value(QStringLiteral("job-state")), QStringLiteral("pending-held"));
    // which-jobs belongs to the echoed request, not to a job, so it is never read into an object.
    EXPECT_FALSE(pending.objects[0].contains(QStringLiteral("which-jobs")));

    const CUPS::IppResponse done = CUPS::parseIpp(fixture("jobs-completed.txt"));
    // The completed list keeps the printed order. Its third entry is job 1.
    ASSERT_EQ(done.objects.size(), 3);
    EXPECT_EQ(done.objects[0].value(QStringLiteral("job-state")), QStringLiteral("canceled"));
    EXPECT_EQ(done.objects[2].value(QStringLiteral("job-id")), QStringLiteral("1"));
}

TEST(CUPSParseTest, JobStates)
{
    // Each IPP job-state keyword maps to one JobState. A numeric state or an empty word maps to
    // nothing.
    const std::pair<const char*, std::optional<CUPS::JobState>> rows[] = {
        {"pending", CUPS::JobState::pending},
        {"pending-held", CUPS::JobState::held},
        {"processing", CUPS::JobState::processing},
        {"processing-stopped", CUPS::JobState::stopped},
        {"canceled", CUPS::JobState::cancelled},
        {"aborted", CUPS::JobState::aborted},
        {"completed", CUPS::JobState::completed},
        {"10", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [word, state] : rows) {
        // The response is built directly: ok is true and there is a single object holding only
        // job-state.
        const CUPS::IppResponse r{true, {CUPS::IppObject{{QStringLiteral("job-state"), QString::fromLatin1(word)}}}};
        EXPECT_EQ(CUPS::jobStateFrom(r), state) << word;
    }
    // An answer that is not successful tells nothing.
    EXPECT_EQ(CUPS::jobStateFrom(CUPS::IppResponse{false, {{{QStringLiteral("job-state"), QStringLiteral("pending")}}}}),
              std::nullopt);
    // A successful answer with no objects also gives no state.
    EXPECT_EQ(CUPS::jobStateFrom(CUPS::IppResponse{true, {}}), std::nullopt);
}

TEST(CUPSParseTest, LpoptionsOutput)
{
    // lpoptions prints "key/label: choices", with a star marking the default choice.
    const CUPS::QueueOptions o = CUPS::parseOptions(QStringLiteral(
        "PageSize/Media Size: *A4 Letter\n"
        "\n"
        "EPIJ_Qual/Print Quality: *Standard High\n"
        "no colon here\n"
        "/Odd/Name: a  **b* \n"
        "EPIJ_Qual/Again: Draft\n"
        ": x\n"));
    // The star is stripped from the default, and choices keep their printed order.
    EXPECT_EQ(o.value(QStringLiteral("PageSize")), (QStringList{QStringLiteral("A4"), QStringLiteral("Letter")}));
    // A repeated key replaces the earlier line, so EPIJ_Qual ends as the lone choice Draft.
    EXPECT_EQ(o.value(QStringLiteral("EPIJ_Qual")), QStringList{QStringLiteral("Draft")});
    // "/Odd/Name" yields the key Odd. Stars around a choice are removed, and a double space adds
    // no empty choice.
    EXPECT_EQ(o.value(QStringLiteral("Odd")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // ": x" gives an empty key. The blank line and the line without a colon are skipped, which
    // leaves four keys.
    EXPECT_EQ(o.value(QString()), QStringList{QStringLiteral("x")});
    EXPECT_EQ(o.size(), 4);
    EXPECT_TRUE(CUPS::parseOptions(QString()).isEmpty());
}

TEST(CUPSParseTest, JobNumberFromLp)
{
    struct Row {
        const char* queue;
        const char* out;
        std::optional<qint64> job;
    };
    // The queue name is matched literally, so its dot and plus are not patterns: "LabxD700" does
    // not match "Lab.D700+". Matching ignores case. A number too large for qint64 gives nothing.
    const Row rows[] = {
        {"EPSON_SL_D700", "request id is EPSON_SL_D700-123 (1 file(s))\n", 123},
        {"Lab.D700+", "request id is Lab.D700+-7 (1 file(s))\n", 7},
        {"Lab.D700+", "request id is LabxD700-7 (1 file(s))\n", std::nullopt},
        {"Ofis-Lazer", "request id is Ofis-Lazer-42 (1 file(s))\n", 42},
        {"EPSON_SL_D700", "request id is epson_sl_d700-5\n", 5}, // CUPS names ignore case
        {"EPSON_SL_D700", "", std::nullopt},
        {"EPSON_SL_D700", "EPSON_SL_D700-99999999999999999999", std::nullopt},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CUPS::jobNumber(QLatin1String(r.queue), QLatin1String(r.out)), r.job) << r.out;
}

TEST(CUPSParseTest, MaintenanceCommandsInPPD)
{
    // Only the first *cupsCommands line is read, and its quoted value is split on spaces. "Other"
    // on the second line is ignored.
    EXPECT_EQ(CUPS::commandsIn(QStringLiteral("*PPD-Adobe: \"4.3\"\n*cupsCommands: \"Clean PrintSelfTestPage\"\n"
                                              "*cupsCommands: \"Other\"\n")),
              (QStringList{QStringLiteral("Clean"), QStringLiteral("PrintSelfTestPage")}));
    // With a space after the star the line is not the keyword, and an empty quoted value gives no
    // commands.
    EXPECT_TRUE(CUPS::commandsIn(QStringLiteral("*PPD-Adobe: \"4.3\"\n* cupsCommands: \"Clean\"\n")).isEmpty());
    EXPECT_TRUE(CUPS::commandsIn(QStringLiteral("*cupsCommands: \"\"\n")).isEmpty());
}

// Job options with the queue's choices given: the driver offers the named
// option choices, the PPD text decides the roll size.
class JobOptionsTest : public ::testing::Test {
protected:
    // These are the choices a roll queue offers. Where the preset asks for nothing special, the
    // first choice of each option is used.
    const CUPS::QueueOptions d700{
        {QStringLiteral("EPIJ_Qual"), {QStringLiteral("Standard"), QStringLiteral("High")}},
        {QStringLiteral("MediaType"), {QStringLiteral("Glossy"), QStringLiteral("Luster"), QStringLiteral("Matte")}},
        {QStringLiteral("EPIJ_ColorAdjust"), {QStringLiteral("Off"), QStringLiteral("On")}},
    };
};

TEST_F(JobOptionsTest, RollWithoutDriverSizeFallsBackToCustom)
{
    const Preset p = preset(152, 102, 0);
    // With no PPD text there is no driver roll size, so the size is custom in points. For example,
    // 152 mm × 72 / 25.4 = 430.8661 and 102 mm gives 289.1339. The true third argument adds
    // AP_ColorMatchingMode ahead of the driver choices.
    const QStringList got = CUPS::jobOptions(p, PrintGeometry::make(p, 152), true, QString(), d700);
    // The order is size options, then fixedOptions, then colour matching and driver choices:
    // Standard, Glossy and Off, each the first choice.
    EXPECT_EQ(got, o({"PageSize=Custom.430.8661x289.1339", "media=Custom.430.8661x289.1339",
                      "orientation-requested=3"})
                       + fixedOptions
                       + o({"AP_ColorMatchingMode=AP_ApplicationColorMatching", "EPIJ_Qual=Standard",
                            "MediaType=Glossy", "EPIJ_ColorAdjust=Off"}));

    // A preset with 2 as its fourth value takes High from the same EPIJ_Qual list.
    const Preset high = preset(152, 102, 0, 2);
    EXPECT_TRUE(CUPS::jobOptions(high, PrintGeometry::make(high, 152), true, QString(), d700)
                    .contains(QStringLiteral("EPIJ_Qual=High")));
}

TEST_F(JobOptionsTest, QueueChoicesThatDoNotFit)
{
    const Preset p = preset(152, 102, 0, 3, "Satin");
    // Neither PrintQuality choice is a high one, and MEDIATYPE has no Satin, so neither option is
    // sent.
    const CUPS::QueueOptions odd{
        {QStringLiteral("PrintQuality"), {QStringLiteral("Economy"), QStringLiteral("Standard")}},
        {QStringLiteral("MEDIATYPE"), {QStringLiteral("Plain"), QStringLiteral("GLOSSY")}},
        {QStringLiteral("ColorCorrection"), {QStringLiteral("On"), QStringLiteral("NONE")}},
        {QStringLiteral("ColorManagement"), {QStringLiteral("Driver"), QStringLiteral("Off"), QStringLiteral("off")}},
        {QStringLiteral("ColorModel"), {QStringLiteral("Off")}},
    };
    const QStringList got = CUPS::jobOptions(p, PrintGeometry::make(p, 152), false, QString(), odd);
    // high quality wanted, none offered; Satin is no media type of the queue
    EXPECT_EQ(got, o({"PageSize=Custom.430.8661x289.1339", "media=Custom.430.8661x289.1339",
                      "orientation-requested=3"})
                       + fixedOptions + o({"ColorCorrection=NONE", "ColorManagement=Off"}));

    // upper-case choices match whatever the user's locale (no Turkish dotless i)
    const Preset glossy = preset(152, 102, 0, 2, "Glossy");
    // These choices are in upper case only, so matching them must not depend on the locale's case
    // rules.
    const CUPS::QueueOptions caps{{QStringLiteral("INKQUALITY"), {QStringLiteral("HIGH")}},
                                  {QStringLiteral("MEDIATYPE"), {QStringLiteral("GLOSSY")}}};
    const QStringList upper = CUPS::jobOptions(glossy, PrintGeometry::make(glossy, 152), false, QString(), caps);
    EXPECT_TRUE(upper.contains(QStringLiteral("INKQUALITY=HIGH")));
    EXPECT_TRUE(upper.contains(QStringLiteral("MEDIATYPE=GLOSSY")));

    // an empty paper type names no choice
    const Preset blank = preset(152, 102, 0, 1, "");
    // An empty paper type adds no MediaType at all, not even the queue's first choice.
    EXPECT_FALSE(CUPS::jobOptions(blank, PrintGeometry::make(blank, 152), false, QString(), d700)
                     .join(QLatin1Char(' '))
                     .contains(QLatin1String("MediaType")));
}

TEST_F(JobOptionsTest, SheetPapers)
{
    const Preset p = preset(127, 178, 0);
    // A named sheet paper is sent by its name: media first, then PageSize, with no orientation.
    const PaperSize a4{QStringLiteral("A4"), QStringLiteral("A4"), 210, 297, 3, 3, 3, 5};
    EXPECT_EQ(CUPS::jobOptions(p, PrintGeometry::make(p, 152, a4), false, QString(), {}),
              o({"media=A4", "PageSize=A4"}) + fixedOptions);

    // A custom sheet sends only PageSize, sized in points: 100 mm becomes 283.4646 and 150 mm
    // becomes 425.1969. Its name is not used.
    PaperSize custom{QStringLiteral("Custom.100x150"), QStringLiteral("100 × 150"), 100, 150};
    custom.custom = true;
    const Preset small = preset(100, 150, 0);
    EXPECT_EQ(CUPS::jobOptions(small, PrintGeometry::make(small, 152, custom), false, QString(), {}),
              o({"PageSize=Custom.283.4646x425.1969"}) + fixedOptions);
}

TEST_F(JobOptionsTest, RollSizeFromTheDriver)
{
    QFile f(QStringLiteral(KIRI_SOURCE_DIR "/tests/cups-harness/KRM-SLD700.ppd"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The harness PPD lists the driver's roll sizes, which replace the custom point size.
    const QString ppd = QString::fromLatin1(f.readAll());
    const Preset borderless = preset(102, 152, -1);
    // Only the leading size entries are compared. The preset's third value decides between the
    // plain roll size and the .LRoll one.
    EXPECT_EQ(CUPS::jobOptions(borderless, PrintGeometry::make(borderless, 152), false, ppd, {}).mid(0, 6),
              o({"PageSize=EP6x4LabRoll", "media=EP6x4LabRoll", "orientation-requested=3"}));
    const Preset white = preset(152, 102, 3);
    EXPECT_EQ(CUPS::jobOptions(white, PrintGeometry::make(white, 152), false, ppd, {}).mid(0, 6),
              o({"PageSize=EP6x4LabRoll.LRoll", "media=EP6x4LabRoll.LRoll", "orientation-requested=3"}));
}

} // namespace
