#pragma once
// The document editor. So far only its schema step on the line tables of
// the yearly databases; the editor comes with the document windows.

#include "platform/ui/Form.h"

namespace db { class Database; }

class FrmUniversal : public ui::Form {
public:
    FrmUniversal();

    // Schema step: the order column of the article and labour lines of every
    // yearly database from a hundred years back to a hundred years ahead;
    // the lines already stored get order 1. Runs without building the window.
    // False when a yearly file found could not be opened or changed; a file
    // whose line tables hold the column already counts as done.
    bool Actualiza_Ordenes_Lineas();
    // The same on one yearly file: each of the sixteen line tables that
    // lacks the column gets it, and its lines order 1. A table the file does
    // not have is passed over. False when a statement failed.
    static bool Ordenes_Lineas_Ano(db::Database& base);

protected:
    void Build(QWidget* top) override;
};

GARVENDO_FORM(FrmUniversal, frmUniversal)
