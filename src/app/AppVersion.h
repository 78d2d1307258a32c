#pragma once

#include <QString>

// The application's short version, from the build's project version;
// "1.0.0" when the build gave none.
const QString& appVersion();

// The rule behind appVersion: the text when it is non-empty, else "1.0.0".
QString versionOr100(const char* text);
