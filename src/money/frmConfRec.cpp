#include "money/frmConfRec.h"

#include "common/Basico.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"

FrmConfRec& frmConfRec() {
    static FrmConfRec* instance = new FrmConfRec();
    return *instance;
}

void FrmConfRec::Carga_Configuraciones() {
    QString* const destino[] = {&RNumero, &RLocalidad, &RImporte, &RFExp, &RFVenc,
                                &RConc,   &RCta,       &RPagador, &RExpedidor};
    const QString path = Basico::Ruta_Fichero(QStringLiteral("ConfImpRecR.ini"));
    QStringList lineas;
    if (!files::Exists(path) || !files::ReadLines(path, lineas)) {
        const char* const defecto[] = {"Número",
                                       "Localidad de expedición",
                                       "Importe",
                                       "Fecha de expedición",
                                       "Fecha de vencimiento",
                                       "C O N C E P T O",
                                       "Cuenta",
                                       "Nombre, Domicilio y N.I.F. del Pagador",
                                       "Nombre, Domicilio y N.I.F. del Expedidor"};
        for (int i = 0; i < 9; ++i) *destino[i] = QString::fromUtf8(defecto[i]);
        return;
    }
    QString ultima;
    for (int i = 0; i < 9; ++i) {
        if (i < lineas.size()) ultima = lineas[i];
        *destino[i] = ultima;
    }
}

QString FrmConfRec::Localidad_Defecto() {
    const QString path = Basico::Ruta_Fichero(QStringLiteral("ConfImpRec.ini"));
    QStringList lineas;
    if (!files::Exists(path) || !files::ReadLines(path, lineas) || lineas.isEmpty()) return QString();
    files::ItemReader r;
    r.OpenText(lineas.first());
    return r.NextText();
}

QStringList FrmConfRec::Lineas_Expedidor() {
    const QString path = Basico::Ruta_Fichero(QStringLiteral("ConfImpRec.ini"));
    QStringList lineas;
    if (!files::Exists(path) || !files::ReadLines(path, lineas) || lineas.isEmpty()) return {};
    lineas.removeFirst();
    return lineas;
}
