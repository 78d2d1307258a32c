// The windows include the application state; they must not be compiled
// against the image, colour or database libraries through it.
#include "app/AppState.h"

#include <gtest/gtest.h>

#if defined(VIPS_MAJOR_VERSION) || defined(LCMS_VERSION) || defined(SQLITE_VERSION)
#error "AppState.h pulls in a library header of a lower layer"
#endif

TEST(AppStateHeaderTest, StandsOnItsOwn)
{
    EXPECT_TRUE(std::is_polymorphic_v<AppState>);
}
