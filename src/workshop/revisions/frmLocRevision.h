#pragma once
// A vehicle's previous revisions ("Revisiones anteriores", modal), newest
// first; the chosen one opens in the revision record to be changed.

#include "platform/ui/Form.h"

#include <QString>

namespace ui { class Grid; }

class FrmLocRevision : public ui::Form {
public:
    FrmLocRevision();

    void Entrar(const QString& Matricula);
    // Opens the revision of the current row (nothing on the header row).
    void Abre_Revision();

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    ui::Grid* Grid = nullptr;
};

GARVENDO_FORM(FrmLocRevision, frmLocRevision)
