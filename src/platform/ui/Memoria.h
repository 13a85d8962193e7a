#pragma once

class QObject;

namespace ui {

// Process-wide memory settings of the window program, set once at the start
// before any window is built:
// - the allocator hands large blocks back to the system when they are freed
//   and returns free room at the end of every heap, the heaps of worker
//   threads included (otherwise a report that reads on several threads
//   keeps their heaps for the rest of the session);
// - the style keeps no cache of painted pieces: its entries are keyed by
//   each window's palette, so every window opened again added new ones that
//   were never used once it closed, and the cache churned the heap.
void Ajusta_Memoria();

// Hands the free room inside the heaps back to the system: for the end of a
// burst of work that built and dropped much (the start).
void Devuelve_Memoria_Libre();

// Hands the free room back once `window` is gone (deleted) and the event
// loop has nothing left to do: for windows that read much and drop it all
// when they close (reports over years of documents). Several closes in a
// row give it back once.
void Devuelve_Memoria_Al_Cerrar(QObject* window);

// The size of the style's pixmap cache, in KB.
inline constexpr int kCachePixmapsKb = 0;

}  // namespace ui
