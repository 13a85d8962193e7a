#pragma once
// The main window: a multiple-document window holding every record,
// list and document window of the program.

#include "platform/ui/Form.h"
#include <QString>

class QMainWindow;
class QMdiArea;
class QWidget;

class FrmMDIPrinc : public ui::Form {
public:
    FrmMDIPrinc();

    QMainWindow* MainWindow();   // builds the window when needed
    QMdiArea* MdiArea();

    // Inner (client) area in twips.
    double ScaleWidth();
    double ScaleHeight();
    // The classic menu panel ("Imprimir por:" printer chooser and the menu
    // pictures); hidden with the modern menu design.
    QWidget* Picture2();

    // Makes the printer chosen in the printer list the printer of the next printout.
    void Fija_Impresora();

    // ---- Schema-upgrade ladder and master-database upgrade steps ----
    // (defined with the database upgrades, in src/data/)
    void Actualiza_Mod();
    // ---- end of the upgrade block ----

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool QueryUnload() override;
};

GARVENDO_FORM(FrmMDIPrinc, MDIPrinc)
