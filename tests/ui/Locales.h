#pragma once

// Runs a check under each operator locale the program must not depend on:
// the C library's number syntax differs between them (tr_TR reads "1,5").

#include <clocale>
#include <functional>
#include <string>

#include <gtest/gtest.h>

inline void forEachLocale(const std::function<void()>& check)
{
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"tr_TR.UTF-8", "C.UTF-8"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(std::setlocale(LC_ALL, name), nullptr) << "locale missing: " << name;
        check();
    }
    std::setlocale(LC_ALL, saved.c_str());
}
