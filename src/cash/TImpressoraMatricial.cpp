/*
 * Builds fixed-width receipt lines and sends them to an output chosen from the settings' port:
 * "REDE" picks a print queue, any other value is a file path under the application folder. Every
 * line is also added to the collected text, so a preview only collects and never opens an output.
 * The output opens at the first line and stays open until FecharSaida. Any failure to open, write
 * or send drops the output, shows the printer error and calls Abortar, so no later line runs.
 */
#include "cash/TImpressoraMatricial.h"

#include "cash/TSaidaArquivo.h"
#include "cash/TSaidaFilaImpressao.h"
#include "ui/Dialogos.h"
#include "util/Ansi.h"
#include "util/Excecoes.h"
#include "util/Formatacao.h"
#include "util/Funcoes.h"
#include "util/Pastas.h"

#include <QDateTime>
#include <QDir>

namespace {

const QString FimLinha = QStringLiteral("\r\n");

} // namespace

TImpressoraMatricial::TImpressoraMatricial(bool Preview, int Colunas)
    : m_configuracoes(TConfiguracoesImpressora::Ler()), m_preview(Preview)
{
    // The column override applies only to a preview; a real printer keeps the width from its
    // settings.
    if (Preview && Colunas > 0)
        m_configuracoes.Colunas = Colunas;
}

TImpressoraMatricial::~TImpressoraMatricial()
{
    try {
        FecharSaida();
    } catch (...) {
        // Nothing can be shown from here; the printing that ended early already said why.
    }
}

int TImpressoraMatricial::Largura() const
{
    // Example: 48 columns with a left margin of 4 leave 44 characters for the aligned text.
    return m_configuracoes.Colunas - m_configuracoes.MargemEsquerda;
}

void TImpressoraMatricial::AbrirSaida()
{
    // In preview m_saida stays null, which is why every caller of Escrever checks m_preview first.
    if (m_aberta || m_preview)
        return;
    const QString& porta = m_configuracoes.Porta;
    if (porta == QStringLiteral("REDE")) {
        m_saida = std::make_unique<TSaidaFilaImpressao>(m_configuracoes.Driver, m_configuracoes.NumeroDriver);
    } else {
        // A relative name lives in the program's folder, as every other file of the workstation.
        m_saida = std::make_unique<TSaidaArquivo>(QDir(PastaAplicacao()).filePath(porta));
    }
    // FalhaSaida never returns, so the flag below is set only for an output that opened.
    if (!m_saida->Abrir()) {
        m_saida.reset();
        FalhaSaida();
    }
    m_aberta = true;
}

void TImpressoraMatricial::FalhaSaida()
{
    // Clearing the flag first makes the destructor's FecharSaida return at once instead of using
    // the output that was just released.
    m_aberta = false;
    m_saida.reset();
    const QString& driver = m_configuracoes.Driver;
    Dialogos().MensagemBotoes(QString(),
        driver.isEmpty() ? QStringLiteral("Impressora não definida no arquivo TALU.INI")
                         : QStringLiteral("Erro ao enviar para impressora ") + driver + QLatin1Char('.'),
        TTipoMensagem::Erro, { QStringLiteral("OK") }, 0, 0, false);
    Abortar();
}

// The CR LF is added here for the device; the collected text gets its own line end from the
// caller.
void TImpressoraMatricial::Escrever(const QString& Linha)
{
    // Dot-matrix printers know no Unicode: plain letters in the Windows code page.
    if (!m_saida->Escrever(ParaAnsi(RemoverAcentos(Linha) + FimLinha)))
        FalhaSaida();
}

void TImpressoraMatricial::ImprimirLinha(const QString& Texto)
{
    AbrirSaida();
    m_textoImpresso += Texto + FimLinha;
    if (!m_preview)
        Escrever(Texto);
}

void TImpressoraMatricial::Imprimir(
    const QString& Texto, const QString& Alinhamento, const QString& TextoDireita)
{
    AbrirSaida();
    const int largura = Largura();
    QString linha;
    if (Alinhamento == QStringLiteral("E")) {
        // Example: width 40 and TextoDireita "12,50" give Texto padded or cut to 35 characters,
        // then the five characters at the end.
        linha = StrLeft(Texto, largura - int(TextoDireita.size()), true) + TextoDireita;
    } else if (Alinhamento == QStringLiteral("D")) {
        linha = Texto + QStringLiteral("   ") + TextoDireita;
        // With truncation off, a line longer than the width is kept whole and spills past the
        // margin.
        linha = linha.rightJustified(largura, u' ', false);
    } else if (Alinhamento == QStringLiteral("C")) {
        linha = Centralizar(Texto, largura).left(largura);
    } else {
        // A one-character Texto such as "-" becomes a rule across the whole width.
        linha = Replicar(Texto, largura);
    }
    // A negative margin counts as none; accents are also removed from the collected text, unlike
    // ImprimirLinha's.
    linha = QString(qMax(m_configuracoes.MargemEsquerda, 0), u' ') + RemoverAcentos(linha);
    m_textoImpresso += linha + FimLinha;
    if (!m_preview)
        Escrever(linha);
}

void TImpressoraMatricial::AvancarLinhas(int Quantidade)
{
    for (int i = 0; i < Quantidade; ++i)
        ImprimirLinha(QStringLiteral(" "));
}

void TImpressoraMatricial::FecharSaida()
{
    // Closing twice, or closing in preview, does nothing.
    if (!m_aberta || m_preview)
        return;
    // For a queue this sends the whole job, so a failed send shows up only here.
    const bool enviada = m_saida->Fechar();
    m_aberta = false;
    m_saida.reset();
    if (!enviada)
        FalhaSaida();
}

void TImpressoraMatricial::ImprimirTeste()
{
    Imprimir(QStringLiteral("-"));
    Imprimir(QStringLiteral("Kelvora Consultoria"), QStringLiteral("C"));
    AvancarLinhas(1);
    Imprimir(QStringLiteral("TESTE DE IMPRESSÃO"), QStringLiteral("C"));
    Imprimir(QStringLiteral("-"));
    AvancarLinhas(1);
    Imprimir(QStringLiteral("Margem esquerda: ") + QString::number(m_configuracoes.MargemEsquerda),
        QStringLiteral("E"));
    Imprimir(
        QStringLiteral("Colunas:         ") + QString::number(m_configuracoes.Colunas), QStringLiteral("E"));
    Imprimir(QStringLiteral("Linhas a pular:  ") + QString::number(m_configuracoes.PularLinhas),
        QStringLiteral("E"));
    AvancarLinhas(1);
    Imprimir(QStringLiteral("-"));
    Imprimir(FormatarDataHora(u"dd/mm/yyyy hh:nn:ss", QDateTime::currentDateTime()), QStringLiteral("E"));
    // Feeds the configured number of blank lines before the output is closed and, for a queue,
    // sent.
    AvancarLinhas(m_configuracoes.PularLinhas);
    FecharSaida();
}
