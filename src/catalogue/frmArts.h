#pragma once
// The article record ("Artículos"): the card that creates, shows, changes
// and deletes one row of Arts in Ventas.mdb, and the article services that
// other windows call without showing it (lookups by code, internal number
// and supplier reference, the stock change of document saves, the
// serial-number schema step).
//
// Two identities: CInt, the internal number (never shown; the key of the
// card, of the locator and of OtrosPC.ID), and CBarras, the code that users,
// documents and labels name. A new article takes CInt = highest + 1 inside
// the transaction that stores it, its code checked free again there.

#include "platform/ui/Form.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db { class Database; }

class FrmArts : public ui::Form {
public:
    FrmArts();

    // ---- inputs ----
    // 2: opened by the document editor to create the article of line iPos
    // of its grid; any other value: the card used on its own. Closing the
    // window sets it to 1.
    unsigned char iMision = 0;
    long iPos = 0;

    // ---- the card ----
    // Shows the stored article with that internal number (replacing what the
    // card held). A number that no row has says "El artículo ya no existe."
    // and leaves the card for a new article.
    void Muestra(const long& codigoPrivado);
    // The message refusing the card as a new article; "" when it may be stored.
    QString Valida();
    // Stores the card: a new row (fresh internal number, counter "Arts"), or
    // the changes of the stored row; the new names and the other suppliers in
    // the same transaction. False when nothing was stored.
    bool alta();
    // The accept of the card (picture cmdOK, key F6).
    void Acepta_Articulo();

    // Proposes the next automatic code (counter "Arts" + 1 in the mask).
    void AsignaCodigo();
    // Reserves the internal number shown for a new article (highest + 1);
    // with installation flag 2, numbers the rows that have none first.
    void AsignaCodInt();
    // Deletes the article with that internal number and its other suppliers.
    // False when it could not be deleted (or was not allowed).
    bool Borrar(long codigoPrivado);
    // Clears the card for a new article.
    void Restaura();
    // Opens a stored article on the card, as the locator and the document
    // editor do: stored-article mode, the article shown, the window shown.
    void Abre_Articulo(long CInt);
    // The highest numeric code that fits the automatic-code mask; 0 without mask.
    long Devuelve_Maximo_Codigo();
    // Fills both tax lists from Tasas_Imp, the defaults selected; the sales
    // list and its label show only with several tax rates.
    void Rellena_Impuestos();
    // The price calculator's four options on the price boxes of the article
    // shown (the user still stores the card): (1, 1) raises the sale prices,
    // (-1, 1) the purchase prices, (0, any) both, and (1, 0) sets the sale
    // prices with a margin over the purchase prices; Porcentaje in percent.
    // Any other pair changes nothing.
    void ActualizaPrecios(int Corrector, int Opcion, double Porcentaje);
    // Reads the other suppliers of an article into the card's working list.
    void Lee_Otros_Proveedores(long CInt);

    // One other supplier of the article on the card, with its purchase
    // prices without and with taxes in the active currency.
    struct OtroProveedor {
        QString Proveedor;
        double Base = 0;
        double BaseImp = 0;
    };
    // The card's working list of other suppliers: read with the article,
    // edited by "Otros precios y proveedores", stored with the article.
    QVector<OtroProveedor>& Otros_Proveedores() { return otros_; }

    // ---- the name lists (brands, families, suppliers, locations) ----
    // Each refills its box from its table in name order (empty names
    // skipped, but an empty supplier name gives an empty entry).
    void ActualizaMarcas();
    void ActualizaFamilias();
    void ActualizaProveedores();
    void ActualizaUbicaciones();
    // Each adds the name (the pair) to its table when no row has it, letter
    // case aside; the card's save does the same inside its transaction.
    void IntroduceMarca(const QString& M);
    void IntroduceFamilia(const QString& M);
    void IntroduceSubfamilia(const QString& F, const QString& s);
    void IntroduceProveedor(const QString& M);
    void IntroduceUbicacion(const QString& M);

    // State the card holds (for the windows that open it, and for tests).
    long CInt_Actual() const { return cintActual_; }
    long Numero_Codigo() const { return numeroCodigo_; }

    // ---- services (no control touched: calling them never loads the window) ----
    // Internal number of the article with that code: -1 when none has it,
    // 0 when its number is empty or the file cannot be read.
    long Devuelve_Codigo_Interno(const QString& codigo);
    QString Devuelve_Codigo_Segun_CInt(long CodInt);
    bool Existe_Codigo(const QString& codigo);
    bool Existe_Codigo_En_Articulos(const QString& C);
    // Purchase price in the active currency; 0 when none.
    double Devuelve_Precio_Compra(const QString& codigo);
    // The same for many codes at once, for reports that price every line of
    // a period: each code looked up once, a few hundred per query through
    // the code index. Keys are Clave_Articulo of the codes; a code without
    // an article has no entry (its price is 0).
    QHash<QString, double> Devuelve_Precios_Compra(const QStringList& codigos);
    // Columns of the first article whose `clave` (CBarras or Referencia)
    // equals each of the values, looked up as above; keys are Clave_Articulo
    // of the values; a Null column reads as an invalid QVariant. An empty
    // result and `fallo` set when the file cannot be read.
    QHash<QString, QVariantList> Busca_Articulos(const QString& clave, const QStringList& columnas,
                                                 const QStringList& valores, bool* fallo = nullptr);
    // Beyond this many values asked at once, the file is read whole.
    static constexpr int kMuchosArticulos = 2000;
    // The same columns of every article, keyed as above (the first article
    // of a key counts), in one pass over the file: for a run that asks for
    // most of the articles. Empty, with `fallo` set, when the file cannot be read.
    QHash<QString, QVariantList> Lee_Articulos(const QString& clave, const QStringList& columnas,
                                               bool* fallo = nullptr);
    // Codes compare as the database compares them: without regard to case.
    static QString Clave_Articulo(const QString& codigo);
    // Purchase price in currency 2, whichever is active; 0 when none.
    double Devuelve_Coste(const QString& C);
    // Usual supplier; "Varios" when none.
    QString Devuelve_Proveedor(const QString& C);
    QString Devuelve_Concepto(const QString& C);
    QString Devuelve_Referencia(const QString& C);
    QString Devuelve_Marca(const QString& codigo);
    // Code of the article with that supplier reference; "" for a blank one.
    QString Devuelve_Segun_Referencia(const QString& Referencia);
    // Sales tax rate of the article found by code, else by reference; the
    // default rate when none or when its tax text is not a plain number.
    double Devuelve_Tasa(const QString& C);
    // True when the article asks for a serial number on its lines. A file
    // that cannot be read sets *fallo (when given) and returns false.
    bool NecesitaEspecificar(const QString& codigo, bool* fallo = nullptr);
    // Adds Variacion to the stock of the article found by code, else by
    // reference, in one relative update on the caller's open Ventas.mdb and
    // inside its transaction. An empty stock stays empty; an unknown code
    // changes nothing. False only when the file could not be written.
    bool Varia_Existencias(db::Database& ventas, const QString& codigo, double Variacion);
    // The same, opening Ventas.mdb for the one change.
    bool Varia_Existencias(const QString& codigo, double Variacion);

    // Brings the stored purchase and sale prices of every article to the
    // article decimals of their currency (PUCMon1/PVPMon1 currency 1,
    // PUCMon2/PVPMon2 currency 2); Null prices stay Null. One transaction.
    // False when the file could not be read or written (nothing changed).
    bool Revisa_Precios();
    // The same inside the caller's open database (and its transaction, when
    // it runs one), so a change and its rounding are saved together.
    static bool Revisa_Precios(db::Database& ventas);

    // Schema step: the serial-number flag of articles and the serial number
    // of the article lines of the yearly databases of the last hundred years.
    // Runs without building the window; any number of times.
    // Without Con_Anos only the articles (the upgrade pass: the yearly files
    // catch up apart, through NSerie_Ano).
    void Actualiza_NSerie(bool Con_Anos = true);
    // The serial-number column of the article lines of one yearly file.
    static void NSerie_Ano(db::Database& base);

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    bool ModoNuevo() const;
    void PonModoNuevo();
    void Prepara_Nuevo();   // code, number, lists, restore: a fresh new article
    void ClickAdd();
    void ClickRestaurarBorrar();   // command2 and Command6
    void ClickBorrar();            // Command5
    void Completa_Linea();
    bool Permitido();
    bool Graba_Otros_Proveedores(db::Database& ventas, long CInt);
    // The subfamilies of the family in its box.
    void Rellena_Subfamilias();
    // The four name lists, in the order the card fills them.
    void Actualiza_Listas();
    // The names typed on the card into their tables, on the caller's open
    // file and inside its transaction; false when a table could not be written.
    bool Introduce_Nombres(db::Database& ventas);
    // Focus colours, Enter walk and key limits of the boxes that are not prices.
    void Prepara_Teclas(QWidget* top);
    void Calcula(QLineEdit* from, QLineEdit* to, QComboBox* rate, bool withTax);
    // A price box as leaving it leaves it: a price typed shows the currency's
    // decimals, its partner keeping what the typed value gave. A save pressed
    // in a price box runs it first, so the card stores what leaving it shows.
    void Redondea_Precio(QLineEdit* box);
    void Elige_Tasa_Venta();
    void Configura_Impuestos_Ficha();   // the link Label5

    long cintActual_ = 0;
    long numeroCodigo_ = 0;
    QString formatoCodigo_;
    bool boRecalcula_ = false;
    bool actualesEditado_ = false;
    QString motivo_;   // why the last alta stored nothing, when it is known
    QVector<OtroProveedor> otros_;

    QLineEdit* codigo = nullptr;
    QLineEdit* txtReferencia = nullptr;
    QLineEdit* concepto = nullptr;
    QComboBox* marca = nullptr;
    QComboBox* familia = nullptr;
    QComboBox* subfamilia = nullptr;
    QComboBox* proveedor = nullptr;
    QComboBox* ubicacion = nullptr;
    QLineEdit* observaciones = nullptr;
    QLineEdit* actuales = nullptr;
    QLineEdit* minimas = nullptr;
    QLineEdit* maximas = nullptr;
    QCheckBox* control = nullptr;
    QLineEdit* PVP = nullptr;
    QLineEdit* pvpImp = nullptr;
    QLineEdit* puc = nullptr;
    QLineEdit* pucimp = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* lblImpVenta = nullptr;
    QComboBox* cmbImpVenta = nullptr;
    QComboBox* cmbImpCompra = nullptr;
    QCheckBox* chEspecifica = nullptr;
    QComboBox* Combo1 = nullptr;
    QLabel* codOculto = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* command2 = nullptr;
};

GARVENDO_FORM(FrmArts, frmArts)
