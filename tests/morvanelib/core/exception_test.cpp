/*
 * Checks the text an exception builds from its line, place and description, and that handlers can
 * pick failures apart by type.
 */
#include "morvanelib/core/exception.h"

#include <gtest/gtest.h>

namespace {

TEST(ExceptionTest, TextNamesThePlaceAndTheDescription)
{
    try {
        throw CThreadException(42, "winthread", "Thread Creation failed!");
    } catch (const CException& exception) {
        EXPECT_EQ(exception.GetText(), "Exception in: winthread, line: 42. Description: Thread Creation failed!");
    }
}

TEST(ExceptionTest, HandlersTellTheFailuresApart)
{
    // The auto parameter keeps the exact type of the argument, so that type is what gets thrown.
    // The CException handler stands last, since a base handler placed earlier would take the
    // derived types first.
    auto kind = [](auto thrown) -> const char* {
        try {
            throw thrown;
        } catch (const CFileException&) {
            return "file";
        } catch (const CTcpException&) {
            return "tcp";
        } catch (const CException&) {
            return "other";
        }
    };
    EXPECT_STREQ(kind(CFileException(1, "f", "d")), "file");
    EXPECT_STREQ(kind(CTcpException(1, "f", "d")), "tcp");
    EXPECT_STREQ(kind(CClockException(1, "f", "d")), "other");
}

} // namespace
