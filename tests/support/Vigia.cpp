/*
 * One watchdog thread serves the whole test program. Paso stores a deadline with the names of the
 * step and the test under the mutex and wakes the thread, which sleeps until that deadline or the
 * next change; Fin disarms it the same way. A deadline that passes while still armed ends the
 * process.
 */
#include "support/Vigia.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace Vigia {

namespace {

struct Estado {
    std::mutex m;
    std::condition_variable cambio;
    bool armado = false;
    std::chrono::steady_clock::time_point limite;
    int segundos = 0;
    std::string donde;
    std::string prueba;
};

// Made on first use and never deleted, because the detached thread goes on using the mutex and the
// condition until the process ends.
Estado& Vigilante() {
    static Estado* e = [] {
        auto* estado = new Estado;
        std::thread([estado] {
            std::unique_lock<std::mutex> lock(estado->m);
            for (;;) {
                if (!estado->armado) {
                    estado->cambio.wait(lock);
                    continue;
                }
                // A wake before the deadline, real or spurious, only sends the loop back to read
                // the state again.
                if (estado->cambio.wait_until(lock, estado->limite) == std::cv_status::no_timeout) continue;
                // Paso may have moved the deadline between the timeout and getting the lock back.
                if (!estado->armado || std::chrono::steady_clock::now() < estado->limite) continue;
                std::fprintf(stderr, "\n%s: FAILED, stuck for %d s at: %s\n", estado->prueba.c_str(),
                             estado->segundos, estado->donde.c_str());
                std::fflush(stderr);
                // No key stays down on the display for whatever runs next on it.
                if (std::getenv("DISPLAY"))
                    (void)std::system("xdotool keyup Return Escape space F6 Tab >/dev/null 2>&1");
                // _Exit runs no destructors or exit handlers, which might wait on the stuck
                // thread.
                std::_Exit(3);
            }
        }).detach();
        return estado;
    }();
    return *e;
}

}  // namespace

// The sanitizers make the programs a few times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kFactor = 4;
#else
constexpr int kFactor = 1;
#endif

void Paso(const QString& donde, int segundos) {
    segundos *= kFactor;
    Estado& e = Vigilante();
    std::string prueba;
    if (const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info())
        prueba = std::string(t->test_suite_name()) + "." + t->name();
    {
        std::lock_guard<std::mutex> lock(e.m);
        e.armado = true;
        e.segundos = segundos;
        e.limite = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
        e.donde = donde.toStdString();
        e.prueba = prueba;
    }
    e.cambio.notify_all();
}

void Fin() {
    Estado& e = Vigilante();
    {
        std::lock_guard<std::mutex> lock(e.m);
        e.armado = false;
    }
    e.cambio.notify_all();
}

}  // namespace Vigia
