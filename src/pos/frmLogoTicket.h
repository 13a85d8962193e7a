#pragma once
// "Configuración del logotipo": the picture printed at the top of the
// graphic tickets of a series, its left start, width and height in
// centimetres, kept in LogoTicket<Serie>.ini (four lines: path, start,
// width, height; numbers written with "."). The picture chooser writes the
// chosen path into lblRuta. The getters read the file at every call and need
// the window neither loaded nor shown.

#include "platform/ui/Form.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;

class FrmLogoTicket : public ui::Form {
public:
    FrmLogoTicket();

    // Opens the window for a series (mission 1) or, with mission 2, for a
    // file of five lines (path, start, width, vertical start, height); shows
    // it modally and returns when it has closed.
    void Entrar(const QString& Serie, int Mision);

    // The logo of a series: the picture path ("" without the file) and the
    // three measures in centimetres (0 without the file).
    QString Ruta_Logotipo(const QString& Serie);
    double Inicio_Logotipo(const QString& Serie);
    double Ancho_Logotipo(const QString& Serie);
    double Alto_Logotipo(const QString& Serie);

    // The button "Ruta Logotipo": the picture chooser, for a ticket logo.
    void Elige_Logotipo();
    // OK (cmdOk, F6): writes the file and closes; Esc or Command7 closes.
    void Acepta_Logotipo();
    void Cierra_Sin_Cambios();

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Lee_Logotipo();
    bool Graba_Logotipo();
    QString Fichero() const;

    int iMision = 1;
    QString sSerie;
    QPointer<QLabel> lblRuta, lblIniY, lblAlto;
    QPointer<QLineEdit> txtIniX, txtAncho, txtIniY, txtAlto;
    QPointer<QPushButton> cmdRuta, cmdOk, Command7;
};

GARVENDO_FORM(FrmLogoTicket, frmLogoTicket)
