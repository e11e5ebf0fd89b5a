#pragma once

#include <QDialog>
#include <QString>

#include <optional>
#include <vector>

class QTextBrowser;

namespace velda::ayuda {

// Topics of the user guide. Screens and buttons that carry a help number keep it
// as the topic's value; screens without one come after 100.
enum class Tema {
    Contenido = 0,
    Multas = 12,
    PresentacionMulta = 13,
    Presentacion = 14,
    ImportacionCorralones = 15,
    ImportacionObras = 16,
    EliminarDeclaracion = 17,
    EliminarDatos = 19,
    CopiaDeclaracion = 23,
    Firmante = 24,
    ListaDeclaraciones = 25,
    DatosAgente = 101,
    Corralones,
    Obras,
    Domicilio,
    CodigosPostales,
    Destino,
    VistaPrevia,
    RevisarExportar,
    Inicio,
    Respaldo,
};

// Every topic, in the guide's order.
const std::vector<Tema>& temas();
// The topic's anchor in the guide (the id of its heading).
QString ancla(Tema tema);

// F1 on the widget, or on any widget inside it that has no topic of its own,
// opens the guide at the topic; where no topic is found F1 does nothing. The
// first call installs the F1 key.
void asigno(QWidget* w, Tema tema);
// The topic F1 opens from this widget: its own, else the nearest ancestor's.
std::optional<Tema> temaDe(const QWidget* w);

// Opens the one help window at the topic, reusing it when it is open. It stays
// usable over the modal screen that is active when it opens.
void abro(Tema tema);

// The application folder, where the guide is also looked for.
void fijoCarpetaAplicacion(const QString& appDir);
// The guide's file: "help/ayuda.html" next to the program (the build copies it
// there), in the application folder, in the installed share/velda, or in the
// sources when running from a build tree. Empty when none is found.
QString archivoGuia();

// The help window: the guide in a browser with its navigation buttons.
class VentanaAyuda : public QDialog {
    Q_OBJECT
public:
    explicit VentanaAyuda(QWidget* parent = nullptr);

    void muestro(Tema tema);
    QTextBrowser* navegador() const { return browser_; }
    // The anchor shown (the fragment of the page's address).
    QString anclaActual() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QTextBrowser* browser_;
};

// The help window while it exists, else null.
VentanaAyuda* ventana();

} // namespace velda::ayuda
