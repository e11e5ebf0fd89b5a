#pragma once

#include <QMainWindow>
#include <functional>

class QAction;
class QLabel;

namespace velda {

struct Session;

// The main window: the frame of every screen, its menus and status bar; closing
// it, whatever the way, runs the closing banner and the compaction once.
class MDI : public QMainWindow {
    Q_OBJECT
public:
    // Builds the agent data screen, the one child of the central area.
    using FabricaPantallaAgente = std::function<QWidget*(QWidget* parent, Session& session)>;

    MDI(Session& session, FabricaPantallaAgente fabrica, QWidget* parent = nullptr);
    ~MDI() override;

    // "Agentes de Información - ..." plus " - " and the agent's name.
    void pongoTitulo();
    // The menu's check mark from MsgConfig.Activo.
    void cargoMenuBienvenida();
    // Creates the agent screen through the factory (once).
    void abroPantallaAgente();
    QWidget* pantallaAgente() const { return pantallaAgente_; }
    Session& session() const { return session_; }

    // Closing banner, then the backup the settings ask for, the connections
    // closed and both files compacted; runs once.
    void cierroSistema();
    bool cerrado() const { return cerrado_; }
    // The operating system ends the program (logout, shutdown): every screen
    // above this window goes without the questions its own closing asks, then
    // the window closes as "Salir" does, once the screens' loops have ended.
    // Nothing waits for a click: no backup is offered, one the settings always
    // take is taken.
    void cierroSinPreguntas();
    // False when the files could not be compacted at closing (or were found damaged).
    bool compactado() const { return compactado_; }

    // "Respaldar datos..." and "Restaurar respaldo..." of the Archivo menu.
    void respaldoDatos();
    void restauroRespaldo();

    QAction* mnuBienvenida() const { return mnuBienvenida_; }
    QAction* mnuRespaldar() const { return mnuRespaldar_; }
    QAction* mnuRestaurar() const { return mnuRestaurar_; }
    QAction* mnuSalir() const { return mnuSalir_; }
    QAction* mnuCalculadora() const { return mnuCalculadora_; }
    QAction* mnuContenido() const { return mnuContenido_; }
    QAction* mnuAcercaDe() const { return mnuAcercaDe_; }

signals:
    // After the closing banner; the program ends on it.
    void sistemaCerrado();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void creoMenus();
    void creoBarraEstado();
    void actualizoReloj();
    void cambioBienvenida(bool activo);
    void calculadora();
    void contenido();
    void acercaDe();
    void compacto(bool respaldo);
    bool respaldoAlCerrar();
    void quitoPantallaAgente();

    Session& session_;
    FabricaPantallaAgente fabrica_;
    QWidget* pantallaAgente_ = nullptr;
    bool cerrado_ = false;
    bool sinPreguntas_ = false;
    bool compactado_ = true;
    QAction* mnuBienvenida_ = nullptr;
    QAction* mnuRespaldar_ = nullptr;
    QAction* mnuRestaurar_ = nullptr;
    QAction* mnuSalir_ = nullptr;
    QAction* mnuCalculadora_ = nullptr;
    QAction* mnuContenido_ = nullptr;
    QAction* mnuAcercaDe_ = nullptr;
    QLabel* lblHora_ = nullptr;
    QLabel* lblFecha_ = nullptr;
};

} // namespace velda
