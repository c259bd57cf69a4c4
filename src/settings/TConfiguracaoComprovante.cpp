/*
 * Maps the receipt printer settings between TALU.INI and the values the window edits. A
 * destination index is turned into the Driver, Porta and NumeroDriver keys, and back again.
 */
#include "settings/TConfiguracaoComprovante.h"

#include "util/TaluIni.h"

namespace {

const QString Secao = QStringLiteral("ImpressoraMatricial");
// Porta holds this word when the destination is a print queue; the queue's name then goes in
// Driver.
const QString PortaRede = QStringLiteral("REDE");

} // namespace

const QStringList& TConfiguracaoComprovante::TiposImpressao()
{
    // The value stored under Matricial is an index into this list; 0 is A4, which
    // UsaImpressoraMatricial treats as not a matrix printer.
    static const QStringList tipos
        = { QStringLiteral("Formato A4 (jato de tinta / laser)"), QStringLiteral("Formato cupom (matricial)"),
              QStringLiteral("Autenticação de recebimento (matricial)") };
    return tipos;
}

const QStringList& TConfiguracaoComprovante::Portas()
{
    static const QStringList portas = { QStringLiteral("LPT1:"), QStringLiteral("LPT2:"),
        QStringLiteral("COM1:"), QStringLiteral("COM2:"), QStringLiteral("Teste de impressão.txt") };
    return portas;
}

TConfiguracaoComprovante::TConfiguracaoComprovante(QStringList Filas) : m_filas(std::move(Filas))
{
}

QStringList TConfiguracaoComprovante::Destinos() const
{
    QStringList destinos;
    for (const QString& fila : m_filas)
        destinos << QStringLiteral("Impressora do Windows ") + fila;
    // Destinos holds the queues followed by five fixed entries, in the same order as Portas.
    destinos << QStringLiteral("Impressora local via LPT1:") << QStringLiteral("Impressora local via LPT2:")
             << QStringLiteral("Impressora local via COM1:") << QStringLiteral("Impressora local via COM2:")
             << QStringLiteral("Arquivo texto (Teste de impressão.txt)");
    return destinos;
}

void TConfiguracaoComprovante::Ler()
{
    const TArquivoIni ini(CaminhoTaluIni());
    TipoImpressao = ini.LerInteiro(Secao, QStringLiteral("Matricial"), 1);
    // An out-of-range type, such as 5 when there are three types, falls back to 1, the receipt
    // format.
    if (TipoImpressao < 0 || TipoImpressao >= TiposImpressao().size())
        TipoImpressao = 1;
    MargemEsquerda = ini.LerInteiro(Secao, QStringLiteral("MargemEsquerda"), 0);
    Colunas = ini.LerInteiro(Secao, QStringLiteral("Colunas"), 0);
    PularLinhas = ini.LerInteiro(Secao, QStringLiteral("PularLinhas"), 0);

    const QString porta = ini.LerTexto(Secao, QStringLiteral("Porta"), QString());
    const QString driver = ini.LerTexto(Secao, QStringLiteral("Driver"), QString());
    const int numero = ini.LerInteiro(Secao, QStringLiteral("NumeroDriver"), 0);
    // Example: Porta REDE, Driver Epson and NumeroDriver 0, with the queues now HP and Epson,
    // gives index 1. With Epson gone, it falls back to NumeroDriver 0, which is the HP queue.
    const int fila = porta == PortaRede && !driver.isEmpty() ? int(m_filas.indexOf(driver)) : -1;
    if (fila >= 0)
        IndiceDestino = fila;
    else
        IndiceDestino = numero >= 0 && numero < Destinos().size() ? numero : -1;
}

void TConfiguracaoComprovante::Gravar() const
{
    TArquivoIni ini(CaminhoTaluIni());
    ini.GravarTexto(Secao, QStringLiteral("Matricial"), QString::number(TipoImpressao));
    if (IndiceDestino >= 0 && IndiceDestino < Destinos().size()) {
        const bool fila = IndiceDestino < m_filas.size();
        ini.GravarTexto(Secao, QStringLiteral("Driver"), fila ? m_filas.at(IndiceDestino) : QString());
        // Example: with the queues HP and Epson, index 3 writes an empty Driver, Porta LPT2: and
        // NumeroDriver 3. Index 1 writes Driver Epson and Porta REDE.
        ini.GravarTexto(Secao, QStringLiteral("Porta"),
            fila ? PortaRede : Portas().at(IndiceDestino - int(m_filas.size())));
        ini.GravarInteiro(Secao, QStringLiteral("NumeroDriver"), IndiceDestino);
    }
    ini.GravarInteiro(Secao, QStringLiteral("MargemEsquerda"), MargemEsquerda);
    ini.GravarInteiro(Secao, QStringLiteral("Colunas"), Colunas);
    ini.GravarInteiro(Secao, QStringLiteral("PularLinhas"), PularLinhas);
}

void TConfiguracaoComprovante::AplicarValoresPadrao()
{
    MargemEsquerda = 0;
    // The type and the destination are left as they are.
    Colunas = 50;
    PularLinhas = 8;
}
