/*
 * Implements the dialog service with Qt's message boxes, input dialog and file dialogs, and
 * converts the classic "description|patterns" filters into Qt's name filters. Dialogos() returns
 * the installed implementation, or else a lazily created Qt one. Each dialog is parented to the
 * active modal widget or active window, and its title falls back to the application's display
 * name. At load time, the SQL builder's message display is routed through Dialogos().Mensagem.
 */
#include "ui/Dialogos.h"

#include "data/TSQL.h"
#include "ui/FrmMensagemBotoes.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace {

QWidget* JanelaMae()
{
    // A dialog opened from inside another modal dialog stacks over that dialog, not over the main
    // window.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QString TituloOuAplicacao(const QString& titulo)
{
    return titulo.isEmpty() ? QGuiApplication::applicationDisplayName() : titulo;
}

QMessageBox::Icon IconeCaixa(TTipoMensagem tipo)
{
    switch (tipo) {
    case TTipoMensagem::Aviso:
        return QMessageBox::Warning;
    case TTipoMensagem::Erro:
        return QMessageBox::Critical;
    case TTipoMensagem::Informacao:
        return QMessageBox::Information;
    case TTipoMensagem::Confirmacao:
        return QMessageBox::Question;
    case TTipoMensagem::Personalizado:
        // Personalizado, like any value not listed, gets no icon.
        break;
    }
    return QMessageBox::NoIcon;
}

void Legendar(QMessageBox& caixa, QMessageBox::StandardButton botao, const QString& legenda)
{
    // Buttons the box does not have are left alone.
    if (QAbstractButton* b = caixa.button(botao))
        b->setText(legenda);
}

class TDialogosQt : public IDialogos
{
public:
    int MensagemBotoes(const QString& Titulo, const QString& Mensagem, TTipoMensagem Tipo,
        const QStringList& Botoes, int IndiceCancelar, int IndicePadrao, bool SemFoco) override
    {
        return MostrarMensagemBotoes(Titulo, Mensagem, Tipo, Botoes, IndiceCancelar, IndicePadrao, SemFoco);
    }

    void Mensagem(const QString& Texto, const QString& Titulo) override
    {
        QMessageBox caixa(
            QMessageBox::NoIcon, TituloOuAplicacao(Titulo), Texto, QMessageBox::Ok, JanelaMae());
        Legendar(caixa, QMessageBox::Ok, QStringLiteral("OK"));
        caixa.exec();
    }

    bool PerguntaSimNao(
        const QString& Titulo, const QString& Texto, TTipoMensagem Tipo, bool PadraoNao) override
    {
        QMessageBox caixa(IconeCaixa(Tipo), TituloOuAplicacao(Titulo), Texto,
            QMessageBox::Yes | QMessageBox::No, JanelaMae());
        Legendar(caixa, QMessageBox::Yes, QStringLiteral("Sim"));
        Legendar(caixa, QMessageBox::No, QStringLiteral("Não"));
        caixa.setDefaultButton(PadraoNao ? QMessageBox::No : QMessageBox::Yes);
        // Esc and the close box count as No, so only an actual Yes click returns true.
        caixa.setEscapeButton(QMessageBox::No);
        caixa.exec();
        return caixa.clickedButton() == caixa.button(QMessageBox::Yes);
    }

    int PerguntaSimNaoCancelar(const QString& Titulo, const QString& Texto, TTipoMensagem Tipo) override
    {
        QMessageBox caixa(IconeCaixa(Tipo), TituloOuAplicacao(Titulo), Texto,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, JanelaMae());
        Legendar(caixa, QMessageBox::Yes, QStringLiteral("Sim"));
        Legendar(caixa, QMessageBox::No, QStringLiteral("Não"));
        Legendar(caixa, QMessageBox::Cancel, QStringLiteral("Cancelar"));
        caixa.setDefaultButton(QMessageBox::Yes);
        caixa.setEscapeButton(QMessageBox::Cancel);
        caixa.exec();
        QAbstractButton* clicado = caixa.clickedButton();
        if (clicado == caixa.button(QMessageBox::Yes))
            return 0;
        if (clicado == caixa.button(QMessageBox::No))
            return 1;
        // Esc and the close box select the escape button Cancel, so every outcome other than Yes
        // or No is 2.
        return 2;
    }

    std::optional<QString> Entrada(
        const QString& Titulo, const QString& Prompt, const QString& Padrao) override
    {
        QInputDialog caixa(JanelaMae());
        caixa.setWindowTitle(TituloOuAplicacao(Titulo));
        caixa.setLabelText(Prompt);
        caixa.setTextValue(Padrao);
        caixa.setOkButtonText(QStringLiteral("OK"));
        caixa.setCancelButtonText(QStringLiteral("Cancelar"));
        if (caixa.exec() != QDialog::Accepted)
            return std::nullopt;
        // OK with an empty box gives an empty string, not nullopt.
        return caixa.textValue();
    }

    QString AbrirArquivo(const QString& Titulo, const QString& Filtro, const QString& Pasta) override
    {
        return QFileDialog::getOpenFileName(
            JanelaMae(), TituloOuAplicacao(Titulo), Pasta, ConverterFiltroArquivos(Filtro));
    }

    QString SalvarArquivo(const QString& Titulo, const QString& Filtro, const QString& NomeSugerido,
        const QString& ExtensaoPadrao) override
    {
        QFileDialog caixa(JanelaMae(), TituloOuAplicacao(Titulo));
        caixa.setAcceptMode(QFileDialog::AcceptSave);
        caixa.setFileMode(QFileDialog::AnyFile);
        const QString filtros = ConverterFiltroArquivos(Filtro);
        if (!filtros.isEmpty())
            caixa.setNameFilter(filtros);
        QString sufixo = ExtensaoPadrao.trimmed();
        // setDefaultSuffix takes the suffix without a dot, so "*.txt" or ".txt" becomes "txt".
        while (sufixo.startsWith(QLatin1Char('*')) || sufixo.startsWith(QLatin1Char('.')))
            sufixo.remove(0, 1);
        caixa.setDefaultSuffix(sufixo);
        if (!NomeSugerido.isEmpty())
            caixa.selectFile(NomeSugerido);
        // A dialog that is accepted but has no selected file also returns an empty string.
        if (caixa.exec() != QDialog::Accepted || caixa.selectedFiles().isEmpty())
            return QString();
        return caixa.selectedFiles().constFirst();
    }

    QString SelecionarPasta(const QString& Prompt, const QString& Pasta) override
    {
        // The prompt is shown as the window title.
        return QFileDialog::getExistingDirectory(JanelaMae(), TituloOuAplicacao(Prompt), Pasta);
    }
};

// Not owned here. Whoever installs an implementation must keep it alive while it is installed.
IDialogos* g_dialogosInstalados = nullptr;

// The SQL builder sits below the windows; wherever windows exist, its messages are shown
// like every other message.
const bool g_mensagensSqlInstaladas = [] {
    // The lambda calls Dialogos() at each message, so a test service installed later also receives
    // the SQL messages.
    TSQL::DefinirExibidorMensagem([](const QString& mensagem) { Dialogos().Mensagem(mensagem); });
    return true;
}();

} // namespace

IDialogos& Dialogos()
{
    static TDialogosQt dialogosQt;
    return g_dialogosInstalados ? *g_dialogosInstalados : dialogosQt;
}

void DefinirDialogos(IDialogos* dialogos)
{
    g_dialogosInstalados = dialogos;
}

QString ConverterFiltroArquivos(const QString& Filtro)
{
    static const QRegularExpression padroesAoFim(QStringLiteral("\\s*\\(([^()]*\\*[^()]*)\\)\\s*$"));
    const QStringList partes = Filtro.split(QLatin1Char('|'));
    QStringList filtros;
    // Parts are read in pairs (description, patterns). A trailing description without a pattern
    // part gets the pattern "*".
    for (qsizetype i = 0; i < partes.size(); i += 2) {
        QString descricao = partes[i].trimmed();
        const QString classicos = i + 1 < partes.size() ? partes[i + 1] : QString();
        // Empty pairs are skipped, so an empty filter yields an empty string.
        if (descricao.isEmpty() && classicos.trimmed().isEmpty())
            continue;
        QStringList padroes;
        for (const QString& bruto : classicos.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString padrao = bruto.trimmed();
            if (padrao.isEmpty())
                continue;
            // For example, "*.txt" adds "*.txt" and "*.TXT", since its lower-case form is a
            // duplicate. "*.*" adds only itself.
            for (const QString& variante : { padrao, padrao.toLower(), padrao.toUpper() })
                if (!padroes.contains(variante))
                    padroes << variante;
        }
        if (padroes.isEmpty())
            padroes << QStringLiteral("*");
        // "Texto (*.txt)" loses its "(*.txt)" here before the expanded pattern list is appended
        // once.
        descricao.remove(padroesAoFim);
        if (descricao.isEmpty())
            descricao = padroes.constFirst();
        filtros << descricao + QStringLiteral(" (") + padroes.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filtros.join(QStringLiteral(";;"));
}
