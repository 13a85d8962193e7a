#pragma once
// For the benchmarks only: a hook told of every file the data layer opens
// (sql null; a kept connection taken again counts as an open, though its
// schema is not read again), every statement it runs (with its values in
// place) and every close (path empty), each with the connection it belongs
// to. Off (null) unless set.

#include <QString>

namespace db {

using Trace = void (*)(const void* connection, const QString& path, const char* sql);
void SetTrace(Trace trace);

}  // namespace db
