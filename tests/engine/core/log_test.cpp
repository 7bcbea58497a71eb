/*
 * Overfills the log to check that it keeps only the newest lines while its cursors go on counting
 * the dropped ones.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(Log, KeepsABoundedRingWhoseCursorsCountEveryLine) {
    set_log_echo(false);
    clear_log();
    const size_t start = log_end_index();
    const size_t written = kMaxLogLines + 25;
    for (size_t i = 0; i < written; ++i) log_info("line " + std::to_string(i));
    log_error(std::string(kMaxLogLineBytes * 4, 'x'));
    set_log_echo(true);

    EXPECT_EQ(log_lines().size(), kMaxLogLines);
    EXPECT_EQ(log_end_index(), start + written + 1);
    EXPECT_EQ(log_first_index(), log_end_index() - kMaxLogLines);
    // The oldest kept line is the one the first cursor names.
    EXPECT_EQ(log_lines().front().text, "line " + std::to_string(log_first_index() - start));
    EXPECT_EQ(log_lines().back().level, LogLevel::Error);
    EXPECT_LE(log_lines().back().text.size(), kMaxLogLineBytes + 3);

    clear_log();
    EXPECT_TRUE(log_lines().empty());
    EXPECT_EQ(log_first_index(), log_end_index());
}

}  // namespace
}  // namespace engine
