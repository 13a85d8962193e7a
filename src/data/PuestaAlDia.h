#pragma once
// Bringing yearly databases up to date, one file at a time.
//
// Each yearly file records in its own header (SQLite's user_version) how
// many of the yearly steps below it has had. Whenever a yearly file is
// opened by the upgrade pass, created, restored from a copy or found in the
// data folder behind, the steps it lacks run on it, all in one transaction
// together with the new count, so a file that was passed over (damaged,
// held by another workstation), restored or copied in from an older
// installation catches up by itself and is never left half done.
//
// The yearly steps, in the order they run (YearlySteps() in PuestaAlDia.cpp):
// each is the work of one upgrade step on one file, idempotent (a column or
// table that exists changes nothing, a fill touches only what is still
// empty), so running a step on a file that already has its effect is safe.
// To add a step, append it at the end of that list: its number is its
// position, and every yearly file catches up with it at the next start (or
// when it is next created or restored). Never reorder or remove entries.

#include <QList>
#include <QString>

namespace db { class Database; }

// How many yearly steps exist: the user_version of a file that has them all.
int Version_Anual();

// The user_version of a file that has every step before the one named (its
// position in the list), or -1 for a name that is not a step.
int YearlyVersionBefore(const QString& step);

// Runs on an open yearly database the steps it lacks and records the count,
// inside the caller's transaction when there is one (else in its own).
// True when the file is up to date afterwards; false (nothing changed) when
// the file could not be read or written.
bool Pone_Al_Dia_Ano(db::Database& base);

enum class PuestaAlDia {
    AlDia,        // had every step already (nothing written)
    Actualizado,  // the missing steps ran
    Ocupado,      // another workstation holds the file: passed over, tried again later
    Danado,       // not a database, damaged or cannot be written: passed over
    NoExiste,     // no such file
};

// Brings the yearly file at `path` up to date. Never waits for another
// workstation's lock: a file held elsewhere comes back Ocupado. A file whose
// header already shows every step is only read (its first hundred bytes).
PuestaAlDia CatchUpYearlyFile(const QString& path);

struct Fichero_Pasado {
    QString path;
    PuestaAlDia estado;
};

// Every yearly file of the data folder, oldest first; returns those that
// were passed over (damaged or held elsewhere).
QList<Fichero_Pasado> Pone_Al_Dia_Anos();

// Side files with steps of their own, recorded the same way: the e-mail
// queue EMails.mdb (data/Esquema_EMails.h). Its list grows like the yearly
// one: append, never reorder or remove.
int Version_EMails();
// Runs on an open queue the steps it lacks (as Pone_Al_Dia_Ano).
bool Pone_Al_Dia_EMails(db::Database& base);
// Brings the side file at `path` up to date, by its name, as
// CatchUpYearlyFile does; NoExiste also for a file without steps.
PuestaAlDia CatchUpSideFile(const QString& path);
// Every side file of the data folder; returns those passed over.
QList<Fichero_Pasado> Pone_Al_Dia_Apartes();
