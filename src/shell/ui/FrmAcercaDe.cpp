/*
 * Builds the frameless splash and about dialog and, in start-up mode, runs the start-up sequence
 * from it. The constructor lays out the icon, titles, progress and release labels on a coloured
 * panel, and routes every child's keys and clicks to the dialog. In start-up mode, the first
 * showEvent sets the wait cursor and queues ejecuto. ejecuto runs secuencia_, then closes the
 * dialog as rejected on failure, or as accepted one second after success; input never closes it in
 * that mode. In about mode, any key, click or Escape closes it.
 */
#include "FrmAcercaDe.h"

#include "Icono.h"
#include "forms/General.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace velda {

namespace {
// The colour goes through the WindowText palette role and is white unless given.
QLabel* etiqueta(const QString& texto, int pixelSize, bool bold, QWidget* parent, const QColor& color = Qt::white)
{
    auto* l = new QLabel(texto, parent);
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}
} // namespace

FrmAcercaDe::FrmAcercaDe(bool comienzo, QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), comienzo_(comienzo)
{
    setObjectName(QStringLiteral("FrmAcercaDe"));
    setWindowTitle(comienzo ? QStringLiteral("VELDA") : QStringLiteral("Acerca de VELDA"));
    setWindowIcon(iconoAplicacion());
    setModal(true);
    // The size is fixed at 500 by 300; the 14-pixel margin around the panel lets paintEvent's
    // background show as a frame.
    setFixedSize(500, 300);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, colorFondo());
    panel->setPalette(pal);

    auto* icono = new QLabel(panel);
    icono->setPixmap(dibujoIcono(72));
    auto* titulo = etiqueta(QStringLiteral("VELDA"), 34, true, panel);
    auto* sub1 = etiqueta(QStringLiteral("Agentes de Información"), 15, true, panel);
    auto* sub2 = etiqueta(QStringLiteral("Sistema de declaración de Empresas Constructoras y Corralones"), 12, false, panel);
    sub2->setWordWrap(true);
    lblRelease_ = etiqueta(kRelease(), 12, true, panel, QColor(255, 236, 170));
    lblRelease_->setObjectName(QStringLiteral("lblRelease"));
    lblProgreso_ = etiqueta(QString(), 12, false, panel, QColor(230, 236, 250));
    lblProgreso_->setObjectName(QStringLiteral("lblProgreso"));

    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    textos->addWidget(titulo);
    textos->addWidget(sub1);
    textos->addWidget(sub2);
    auto* cabeza = new QHBoxLayout;
    cabeza->setSpacing(16);
    cabeza->addWidget(icono, 0, Qt::AlignTop);
    cabeza->addLayout(textos, 1);
    auto* pie = new QHBoxLayout;
    pie->addWidget(lblProgreso_, 1);
    pie->addWidget(lblRelease_, 0, Qt::AlignRight);
    auto* capa = new QVBoxLayout(panel);
    capa->setContentsMargins(22, 22, 22, 14);
    capa->addLayout(cabeza);
    capa->addStretch(1);
    capa->addLayout(pie);

    auto* marco = new QVBoxLayout(this);
    marco->setContentsMargins(14, 14, 14, 14);
    marco->addWidget(panel);

    // Keys reach the screen before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // Without a primary screen, the dialog keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(centroVentana(screen->availableGeometry(), size(), 2, 2));
}

void FrmAcercaDe::setProgreso(const QString& texto)
{
    // The same text returns early, so repeated progress calls cost no repaint and no event
    // processing.
    if (texto == lblProgreso_->text())
        return;
    lblProgreso_->setText(texto);
    emit progresoCambiado(texto);
    // repaint draws at once, and processing everything but user input lets the screen update while
    // start-up holds the thread, without letting keys or clicks act.
    lblProgreso_->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString FrmAcercaDe::progreso() const
{
    return lblProgreso_->text();
}
QString FrmAcercaDe::release() const
{
    return lblRelease_->text();
}

void FrmAcercaDe::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // This runs only once, so later shows, for example after a hide, do not start the sequence
    // again.
    if (iniciado_)
        return;
    iniciado_ = true;
    if (comienzo_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Queuing with zero delay lets the dialog paint before the sequence holds the thread.
        QTimer::singleShot(0, this, &FrmAcercaDe::ejecuto);
    }
}

void FrmAcercaDe::ejecuto()
{
    setProgreso(QStringLiteral("Inicializando Sistema..."));
    // Without a sequence, the start counts as successful.
    const bool ok = secuencia_ ? secuencia_(*this) : true;
    // Restores the wait cursor set in showEvent, whatever the outcome.
    QApplication::restoreOverrideCursor();
    if (!ok) {
        done(QDialog::Rejected);
        return;
    }
    // The one-second pause leaves the last progress text in view; hiding and processing events
    // first clears the splash from the screen before the dialog returns.
    QTimer::singleShot(1000, this, [this] {
        hide();
        QCoreApplication::processEvents();
        done(QDialog::Accepted);
    });
}

void FrmAcercaDe::cierroAcercaDe()
{
    hide();
    QCoreApplication::processEvents();
    done(QDialog::Accepted);
}

void FrmAcercaDe::reject()
{
    // Esc must not cut the start-up short.
    if (!comienzo_)
        cierroAcercaDe();
}

void FrmAcercaDe::keyPressEvent(QKeyEvent* e)
{
    if (!comienzo_)
        cierroAcercaDe();
    // The event is accepted in both modes, so the key goes no further.
    e->accept();
}

void FrmAcercaDe::mousePressEvent(QMouseEvent* e)
{
    if (!comienzo_)
        cierroAcercaDe();
    e->accept();
}

bool FrmAcercaDe::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        // Keys and clicks on children are handled as if on the dialog and stopped there, so no
        // child reacts to them.
        keyPressEvent(static_cast<QKeyEvent*>(e));
        return true;
    }
    if (e->type() == QEvent::MouseButtonPress) {
        mousePressEvent(static_cast<QMouseEvent*>(e));
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void FrmAcercaDe::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The background covers the whole dialog, then a dark one-pixel border is drawn just inside
    // its edge.
    p.drawPixmap(0, 0, dibujoFondo(size()));
    p.setPen(QColor(15, 20, 40));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace velda
