#pragma once
// The frame every report window shares: a period given by two date boxes
// with their calendar buttons, the period check, the keys, the print frame
// around each printout, the export of a grid, and the guard that lets one
// computation run at a time. Each window says which pieces it takes through
// its Opciones and supplies its own computation.

#include "platform/ui/Form.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;
namespace ui { class Grid; }

class FrmInforme : public ui::Form {
public:
    struct Opciones {
        // Enter walking from the period's start box to its end box (the
        // period boxes are lit while focused in every window).
        bool manejadoresPeriodo = false;
        // The check before computing from the compute button or Enter.
        enum Comprobacion { SinComprobacion, DosMensajes, TresMensajes };
        Comprobacion comprobacion = SinComprobacion;
        // What Enter released on the window does.
        enum TeclaEnter { EnterNada, EnterCalcula, EnterCalculaFocoInicio };
        TeclaEnter enter = EnterCalcula;
        bool f6Calcula = false;
        // The main window's printer choice before printing.
        bool fijaImpresora = true;
        // Today's date in the page title.
        bool fechaEnTitulo = true;
        // The message before falling back to the comma-separated export.
        bool avisoExportacion = false;
        // Centred in the main window, or filling its client area.
        enum Colocacion { Centrada, LlenaArea };
        Colocacion colocacion = Centrada;
    };

    // The period boxes (objectName txtFechaIni / txtFechaFin) and their
    // calendar buttons (Picture6 / Picture1).
    QLineEdit* txtFechaIni = nullptr;
    QLineEdit* txtFechaFin = nullptr;
    QPushButton* Picture6 = nullptr;
    QPushButton* Picture1 = nullptr;

    // An amount as text with the decimals a currency's settings give to its
    // article amounts or to its totals, read once; empty text when the
    // settings cannot be read.
    struct Formato_Importe {
        bool ok = false;
        int decimales = 2;
        Formato_Importe() = default;
        Formato_Importe(const QString& moneda, bool totales);
        QString operator()(double v) const;
    };
    // The number of the active currency: "2" for the second, else "1".
    static QString Numero_Moneda();
    static bool Moneda_Dos() { return Numero_Moneda() == QLatin1String("2"); }

    // True while a computation runs (a second one is refused meanwhile).
    bool Calculando() const { return calculando_; }

    // A day-first date ("dd/mm/yyyy"; "d/m/yy" too); false when the text is
    // no valid date (31/02/2024 is not).
    static bool Lee_Fecha(const QString& texto, QDate& fecha);
    // A date field as read: a date, a date and time, or a day-first text;
    // invalid when it is none of them.
    static QDate Fecha_Campo(const QVariant& v);
    // The page title up to its page number: "Garvendo - <caption> - [date - ]Pág. ".
    static QString Titulo_Pagina(const QString& caption, bool conFecha);

protected:
    FrmInforme(const QString& name, const Opciones& opciones);

    // The computation of the window, without any check: it reads the boxes
    // and fills the grids and totals.
    virtual void Calcula() = 0;

    // Builds the two period boxes with their captions and buttons at the
    // given positions (twips): caption, box and button of each.
    void Crea_Periodo(QWidget* top, const QString& rotuloIni, int xIni, int y1, const QString& rotuloFin,
                      int xFin, int y2, int anchoRotulo = 1300);
    // First day of the current month to today.
    void Periodo_Defecto();
    // Both boxes read as dates; false when either is empty or invalid.
    bool Lee_Periodo(QDate& inicio, QDate& fin) const;
    // The check of the window's variant, with its messages; true when the
    // computation may run. Without a check it passes always.
    bool Comprueba_Periodo();
    // The period read silently: false puts the focus in the start box.
    bool Comprueba_Fechas();
    // "Alguna de las fechas no es válida." when the period cannot be read;
    // true when it can. For the windows whose computation has no check.
    bool Exige_Periodo_Valido();

    // Runs the computation unless one is running already. With `comprueba`
    // the variant's check comes first.
    void Ejecuta_Calculo(bool comprueba);
    // Lets pending events run during a computation; false when the window
    // was closed meanwhile (the computation must stop touching it).
    bool Cede();
    // A number that tells one opening of the window from the next.
    quint64 Apertura() const { return apertura_; }

    // The print frame around a body: the printer choice (when the window
    // takes it), the printer settings, the title with page 1, the body
    // (which prints its filters, tables and totals, raising `pagina`), and
    // the end of the document. A printer that fails is said in a message.
    void Imprime_Con_Marco(const std::function<void(int& pagina, const QString& titulo)>& cuerpo);
    // A text in bold, right-aligned 400 twips before the printable width,
    // on the current line; the position moves to the next line.
    static void Imprime_Derecha(const QString& texto);

    // The export of a grid: a workbook, else (after the fallback message when
    // the window takes it) the comma-separated file the user names.
    void Exporta_Rejilla(ui::Grid& grid);

    // A push button with its object name, caption and tip, placed at the
    // given position and size (twips) in `padre`.
    static QPushButton* Crea_Boton(QWidget* padre, const char* nombre, const char* texto, const char* ayuda, int x,
                                   int y, int ancho, int alto);

    // Fits the window into the main window's client area.
    void Llena_Area();

    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

    Opciones opciones_;

private:
    void Pide_Fecha(QLineEdit* caja);

    bool calculando_ = false;
    quint64 apertura_ = 1;
};
