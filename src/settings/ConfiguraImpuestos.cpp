/*
 * Opens one of two tax windows, chosen by an exact comparison of the country's name.
 */
#include "settings/ConfiguraImpuestos.h"

#include "settings/frmAsistImpu.h"
#include "settings/frmImpuestos.h"
#include "settings/frmPais.h"

#include <QString>

void Configura_Impuestos() {
    if (frmPais().Devuelve_Pais() == QStringLiteral("México"))
        frmImpuestos().Entrar();
    else
        frmAsistImpu().Entrar();
}
