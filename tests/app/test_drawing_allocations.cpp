// Drawing the list screen and the menus allocates nothing per key beyond
// the window buffers they open: a run of forty rounds of keys allocates
// what a run of ten does.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "app/connect.h"
#include "data/defaults.h"
#include "data/image.h"
#include "data/settings.h"
#include "menu/menu_bar.h"
#include "platform/platform.h"
#include "screens/list/list_screen.h"
#include "support/toolkit.h"
#include "text/language.h"
#include "ui/window.h"

namespace {

bool g_counting = false;
size_t g_allocations = 0;

void* allocate(size_t n) {
    if (g_counting && n != size_t(vrd::kWindowBytes)) ++g_allocations;
    return std::malloc(n ? n : 1);
}

}  // namespace

void* operator new(size_t n) {
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) {
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace vrd {
namespace {

// Moving, changing groups, typing and storing cells, in and out of menus.
constexpr const char* kRound =
    "Down Down Right \"146.52\" Enter Left Left Up PgDn PgUp End Home F7 F8 "
    "\"150\" Enter Right Right Right F2 S-F2 Left Left Left Left Left Left Left ";

size_t allocations_for(int rounds) {
    std::string script;
    for (int i = 0; i < rounds; ++i) script += kRound;
    start_toolkit(script);
    connect_dialogs();
    std::snprintf(g_settings.install_dir, sizeof g_settings.install_dir, "%s/share", VRD_SOURCE_DIR);
    release_pool();
    EXPECT_EQ(memory_check(), 0);
    EXPECT_EQ(load_language(g_settings.install_dir, false), load_ok);
    reset_image_and_state();
    default_data(true);
    build_menu_tables();
    show_base_screen(menu_bar_line);

    g_allocations = 0;
    g_counting = true;
    try {
        run_list_screen();
    } catch (const plat::InputEnded&) {
    }
    g_counting = false;
    stop_toolkit();
    return g_allocations;
}

TEST(Drawing, AllocatesNothingPerKey) {
    allocations_for(2);  // first-use allocations of the libraries
    const size_t ten = allocations_for(10);
    const size_t forty = allocations_for(40);
    EXPECT_EQ(ten, forty);
}

}  // namespace
}  // namespace vrd
