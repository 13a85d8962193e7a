#include "shell/MDIPrinc_Menus.h"

#include "common/frmConfPregs.h"
#include "platform/ui/Dialogs.h"
#include "settings/frmConfGral.h"
#include "settings/frmContadores.h"
#include "settings/frmMonedas.h"
#include "settings/frmSeries.h"
#include "shell/Comandos.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace mdMenus {

void Configuraciones(QMenuBar* bar) {
    QMenu* conf = bar->addMenu(QStringLiteral("&Configuraciones"));
    conf->setObjectName(QStringLiteral("mnuConfiguraciones"));
    comandos::Agrega(conf, QStringLiteral("mnuConfGral"), QStringLiteral("Configuraciones &Generales"), 8,
            [] { frmConfGral().Show(); });
    comandos::Agrega(conf, QStringLiteral("mnuEuro"), QStringLiteral("&Monedas"), 8, [] {
        ui::WaitCursor wait;
        frmMonedas().Show();
    });
    comandos::Agrega(conf, QStringLiteral("mnuserie"), QStringLiteral("Series"), 8, [] { frmSeries().Entrar(); });
    comandos::Agrega(conf, QStringLiteral("mnuContadores"), QStringLiteral("C&ontadores"), 8,
            [] { frmContadores().Show(); });
    comandos::Agrega(conf, QStringLiteral("mnuPregsAlerts"), QStringLiteral("&Preguntas y alertas"), 8,
            [] { frmConfPregs().ShowModal(); });
}

void Utilidades(QMenuBar*) {
    // Utilities: their windows are not part of the program yet.
}

void Ayuda(QMenuBar*) {
    // Help: its windows are not part of the program yet.
}

}  // namespace mdMenus
