/*
 * The build's version text, read once into a static, or "1.0.0" when the build defines none or an
 * empty one.
 */
#include "app/AppVersion.h"

#ifndef KIRIMAT_VERSION
#define KIRIMAT_VERSION ""
#endif

QString versionOr100(const char* text)
{
    const QString v = QString::fromUtf8(text ? text : "");
    return v.isEmpty() ? QStringLiteral("1.0.0") : v;
}

const QString& appVersion()
{
    static const QString version = versionOr100(KIRIMAT_VERSION);
    return version;
}
