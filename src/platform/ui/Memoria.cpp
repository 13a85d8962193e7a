#include "platform/ui/Memoria.h"

#include <QCoreApplication>
#include <QObject>
#include <QPixmapCache>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ui {

namespace {
constexpr int kBloqueMapeado = 1536 * 1024;
// Heaps for the threads: the application's and one shared by the workers.
constexpr int kMontones = 2;
bool g_devolucionPendiente = false;
}  // namespace

void Ajusta_Memoria() {
#if defined(__GLIBC__)
    // Fixed limits (the allocator otherwise raises them after every large
    // block freed, up to tens of MB that it then never gives back): blocks
    // of 1.5 MB and more are mapped on their own and unmapped when freed,
    // and a heap whose free top passes 1.5 MB is trimmed. A dialog's window
    // buffer (about 1.3 MB for the breakdown sheet) stays below the limit:
    // mapped on its own, every opening of the dialog faulted in fresh pages
    // (some 320 of them, about a sixth of the time to open a new repair
    // order).
    mallopt(M_MMAP_THRESHOLD, kBloqueMapeado);
    mallopt(M_TRIM_THRESHOLD, kBloqueMapeado);
    // A worker thread would otherwise get a heap of its own (up to eight
    // per core), grown to what it read and kept after the thread ends: the
    // threads that read years of documents for a window share one.
    mallopt(M_ARENA_MAX, kMontones);
#endif
    QPixmapCache::setCacheLimit(kCachePixmapsKb);
}

void Devuelve_Memoria_Libre() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void Devuelve_Memoria_Al_Cerrar(QObject* window) {
    if (!window) return;
    QObject::connect(window, &QObject::destroyed, [] {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || g_devolucionPendiente) return;
        g_devolucionPendiente = true;
        QTimer::singleShot(0, app, [] {
            g_devolucionPendiente = false;
            Devuelve_Memoria_Libre();
        });
    });
}

}  // namespace ui
