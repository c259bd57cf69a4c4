#pragma once

#include <QString>
#include <QStringList>

/// The receipt printer's settings as the global parameters window edits them (section
/// "ImpressoraMatricial" of TALU.INI): the print type, where receipts are sent, the margin,
/// the columns and the lines fed. The "Enviar para" list is the system's print queues
/// ("Impressora do Windows " + name, in the system's order) followed by the two parallel
/// ports, the two serial ports and the test file.
class TConfiguracaoComprovante
{
public:
    /// The print types, by their index ("Matricial").
    static const QStringList& TiposImpressao();
    /// The ports after the print queues, in the order of the list.
    static const QStringList& Portas();

    /// Filas: the print queues installed, in the system's order.
    explicit TConfiguracaoComprovante(QStringList Filas);

    /// The "Enviar para" entries.
    QStringList Destinos() const;
    const QStringList& Filas() const { return m_filas; }

    /// Reads the settings file: the type (default 1), the spinners (default 0) and the entry
    /// chosen. A print queue is found again by its name while it exists, so that a queue
    /// added or removed since does not move the choice to another printer; otherwise the
    /// entry at "NumeroDriver". -1 when neither names an entry.
    void Ler();
    /// Writes every key from the values held. With no entry chosen, the destination keys
    /// ("Driver", "Porta", "NumeroDriver") are left as they are.
    void Gravar() const;
    /// "Aplicar valores padrão": margin 0, 50 columns, 8 lines fed.
    void AplicarValoresPadrao();

    /// Whether the destination and the spinners apply: not for the A4 type.
    bool UsaImpressoraMatricial() const { return TipoImpressao != 0; }

    int TipoImpressao = 1;
    int IndiceDestino = -1;
    int MargemEsquerda = 0;
    int Colunas = 0;
    int PularLinhas = 0;

private:
    QStringList m_filas;
};
