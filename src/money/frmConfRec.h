#pragma once
// Receipt print texts: the nine captions printed over a receipt's cells
// (ConfImpRecR.ini) and the issuer block with the default place of issue
// (ConfImpRec.ini), both in the data folder and read afresh at every use,
// so a change shows on the next receipt.
//
// ConfImpRec.ini:  line 1 the place of issue; lines 2 to the end the
//                  issuer's name and address, one printed line each.
// ConfImpRecR.ini: nine lines, the captions of the number, place of issue,
//                  amount, issue date, due date, concept, account, payer and
//                  issuer, in that order.

#include <QString>
#include <QStringList>

class FrmConfRec {
public:
    // The captions; empty until Carga_Configuraciones has run.
    QString RNumero, RLocalidad, RImporte, RFExp, RFVenc, RConc, RCta, RPagador, RExpedidor;

    // Reads the nine captions from ConfImpRecR.ini, or sets the defaults
    // when the file does not exist. A file of fewer lines gives every later
    // caption the last line read (all "" for an empty file).
    void Carga_Configuraciones();

    // The default place of issue: the first item of line 1 of
    // ConfImpRec.ini (up to its first comma, blanks around it dropped,
    // enclosing double quotes removed); "" without the file.
    static QString Localidad_Defecto();
    // The issuer's lines: lines 2 to the end of ConfImpRec.ini.
    static QStringList Lineas_Expedidor();
};

FrmConfRec& frmConfRec();
