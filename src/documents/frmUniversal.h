#pragma once
// The document editor. So far only its schema step on the line tables of
// the yearly databases; the editor comes with the document windows.

#include "platform/ui/Form.h"

class FrmUniversal : public ui::Form {
public:
    FrmUniversal();

    // Schema step: the order column of the article and labour lines of every
    // yearly database from a hundred years back to a hundred years ahead;
    // the lines already stored get order 1. Runs without building the window.
    // True when no statement failed in any yearly database found (also when
    // none was found); a file whose lines have the column already gives False.
    bool Actualiza_Ordenes_Lineas();

protected:
    void Build(QWidget* top) override;
};

GARVENDO_FORM(FrmUniversal, frmUniversal)
