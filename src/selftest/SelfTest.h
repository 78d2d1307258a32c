#pragma once

// The built-in self-test (`kirimat --self-test`): runs the real geometry,
// driver, pricing, archive, rendering, queue, backup and update code on data
// of its own in a fresh temporary work folder, one "PASS: "/"FAIL: " line per
// check on standard output, then one summary line. No print job is sent.

#include "model/Order.h"
#include "model/Preset.h"
#include "printer/PrintGeometry.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class Storage;

namespace SelfTest {

// The mean 8-bit red, green and blue of an image.
struct Avg {
    int r = 0;
    int g = 0;
    int b = 0;

    int l() const { return (r + g + b) / 3; }
    bool operator==(const Avg&) const = default;
};

// What the blocks of one run hand on to the blocks after them.
struct Run {
    QString work;  // the work folder
    QString photo; // the test photo inside it
    Preset base;   // "10x15 Biyometrik", 102 × 152 mm, borderless
    std::optional<PrintGeometry> geometry; // the base preset on a 152 mm roll
    std::unique_ptr<Storage> store;        // "veri" in the work folder
    QString asset;                         // the test photo in that store
    Order archiveOrder;                    // "0000000010", completed

    Run();
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // `name` inside the work folder.
    QString path(const QString& name) const;
};

// Runs every block on the calling (main) thread and returns true when no
// check failed. The presets file is the last process argument. Needs a
// QCoreApplication; throws nothing.
bool run();
bool run(const QStringList& arguments);

// Writes "PASS: " or "FAIL: " and the title as one line to standard output;
// a failure is counted.
void check(bool ok, const QString& title);
// Failed checks and error lines of this process so far; never reset.
int failures();
// The last line of a run for a failure count.
QString summary(int failures);

// Writes the two-band test picture (reddish upper half, grey-beige lower
// half) of w × h pixels as a JPEG at 300 dpi. Reports nothing.
void makeImage(const QString& path, int w, int h);
// The mean colour of an image drawn into 32 × 32 sRGB pixels.
Avg avg(const QImage& image);
// URL-safe base64 without padding.
QString b64(const QByteArray& bytes);

// The presets-file check: the file at `path` must hold 26 presets; a path
// with no file there counts 0 presets and passes, a file that cannot be read
// or decoded fails.
void presetsCheck(const QString& path);

} // namespace SelfTest
