#pragma once
// The revision and ITV alerts ("Avisos de revisiones e ITV's", modal): the
// vehicles whose next revision is due within the warning period or the
// kilometre margin (or overdue), and those whose ITV falls within 30 days
// (or has passed); each opens its next revisions. Shown at start when the
// settings allow it and some vehicle is listed, and from the menus.

#include "platform/ui/Form.h"

class QCheckBox;
namespace ui { class Grid; }

class FrmAlertas : public ui::Form {
public:
    FrmAlertas();

    // boInicio: the start-up call, which shows nothing after a first call
    // ran through or when the settings say no.
    void Entrar(bool boInicio);

    // The start's part: the vehicles' estimated kilometres brought up to
    // date (at every start), then the alerts as Entrar(true) shows them.
    // Adelanta_Inicio begins the update and the reading of the two lists on a
    // thread of its own; Entrar_Inicio waits for it (or does both itself
    // when nothing was begun) and shows the window on this thread.
    void Adelanta_Inicio();
    void Entrar_Inicio();

    bool Entro = false;
    int iLista_Activa = 0;

    void Carga_Alertas();
    // The two lists as read apart from the window, ready to be shown.
    struct Leidas;
    // The next revisions of the vehicle selected in the list clicked last.
    void Proximas_Revisiones();

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Formatea_Grids();
    void Entra(bool boInicio, Leidas* leidas);
    void Pon_Alertas(Leidas&& leidas);

    bool boMostrado = false;
    ui::Grid* Grid = nullptr;
    ui::Grid* Grid2 = nullptr;
    QCheckBox* Check1 = nullptr;
};

GARVENDO_FORM(FrmAlertas, frmAlertas)
