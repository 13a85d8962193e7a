#pragma once
// General settings window "Configruaciones Generales": the workshop-wide
// choices kept in Conf_Gral.ini (article and client code formats, repeated
// names, saving before printing, merging lines) on five tabs, the getters
// through which the rest of the program reads them, and the data folder.
//
// Conf_Gral.ini holds records of three lines: section (" 1 "), key (" 3 ")
// and value. The getters read the file at every call, so a change saved on
// one workstation reaches every workstation at its next call.

#include "common/Basico.h"
#include "platform/ui/Form.h"
#include <QString>
#include <QVector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class FrmConfGral : public ui::Form {
public:
    FrmConfGral();

    // ---- Data folder ----

    // The data folder in force (kept in Basico::Ruta_Datos). Empty when the program starts; set by
    // Ruta_Servidor (program folder with a trailing separator) and by the
    // accept of the window (the folder box text, unaltered). Survives the
    // window's close.
    QString& RutaDef = Basico::Ruta_Datos;

    // The data folder. The first call of a run (or the first after the
    // folder was set to "") makes the program folder current and stores it,
    // with a trailing separator, in RutaDef; later calls only return RutaDef.
    // Building or showing the window is never needed for this.
    QString Ruta_Servidor();

    // The data-folder step of the accept: writes the folder text as the one
    // line of Conf_Red.ini in the data folder in force until now (a file that
    // cannot be written is skipped), makes the text the new data folder and
    // makes the program folder current again.
    void ApplyDataFolder(const QString& folderText);

    // ---- Settings records ----

    struct Registro_Configuracion {
        int Seccion = 0;   // 1 articles, 2 clients, 3 suppliers, 4 documents
        int Clave = 0;     // number of the setting within its section
        QString Valor;
    };
    // Elements 1..Num_Registros in file order; element 0 is the spare that
    // is never written.
    QVector<Registro_Configuracion> Registros{Registro_Configuracion()};
    int Num_Registros = 0;
    // The tab shown, 1 to 5.
    unsigned char Pestana_Actual = 1;

    // ---- Getters (each reads Conf_Gral.ini; the defaults when it is missing) ----

    // Mask of new article codes: as many "0" as the digits setting when the
    // format is "Autonumérico", else "" (codes typed freely).
    QString Formato_Codigo_Articulos();
    // The same for client codes.
    QString Tipo_Codigo_Cliente();
    bool Usa_Codigo_Cliente();
    // True when two clients (suppliers, articles) may share a name (concept).
    bool boRepite_Clientes();
    bool boRepite_Proveedores();
    bool boRepite_Conceptos_Articulos();
    bool Graba_Antes_Imprimir();
    bool Auna_Lineas();
    short Devuelve_N_Caja();
    bool Usa_Codigo_Proveedor();

    // ---- The window's routines ----

    // Accept: controls to records, the data-folder step, the file written.
    void Acepta_Configuracion();
    // Shows tab `pestana` (1 to 5), as a click on its label does.
    void Elige_Pestana(int pestana);
    // The "Ruta Servidor" button: picks the data folder in frmDir.
    void Elige_Ruta_Servidor();

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    // The records of the file (or the defaults), with the missing client
    // and document groups appended.
    // Read again only once the file has changed (its stamp, files::KeptStamp).
    static QVector<Registro_Configuracion> Lee(int& num);
    static QVector<Registro_Configuracion> Lee_Fichero(const QString& path, int& num);
    // Forgets the records kept from the last read (once this program wrote the file).
    static void Olvida_Leida();
    void Lee_Configuracion();
    bool Graba_Configuracion();
    void Recoge_Configuracion();
    int Busca_Registro(int seccion, int clave) const;
    // The record of (section, key) to write to; appended when missing.
    Registro_Configuracion& Registro_De(int seccion, int clave);
    void Muestra_Configuracion();
    void Muestra_Pestana();
    void Habilita_Codigo_Clientes(bool enabled);
    void Aplica_Digitos_Clientes(const QString& text);

    QComboBox* Combo1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* lblCon1 = nullptr;
    QLabel* lblDigitos1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check4 = nullptr;
    QLabel* lblFormato2 = nullptr;
    QComboBox* Combo2 = nullptr;
    QLabel* lblCon2 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* lblDigitos2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QLineEdit* label2 = nullptr;
    QPushButton* Command3 = nullptr;
    QCheckBox* Check6 = nullptr;
    QCheckBox* Check7 = nullptr;
    QLabel* Pestana[6] = {};
    QWidget* Panel[6] = {};
};

GARVENDO_FORM(FrmConfGral, frmConfGral)
