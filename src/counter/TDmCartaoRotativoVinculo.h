#pragma once

#include <QObject>

class TDmConta;
class T_DmModeloConexao;

/// Writes the link of a rotating card to a client in one transaction: the former client is
/// unlinked first when there is one, so the card never ends up with both or neither.
class TDmCartaoRotativoVinculo : public QObject
{
    Q_OBJECT

public:
    explicit TDmCartaoRotativoVinculo(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    TDmConta* DmConta;

    /// Links the card to the client; Desvincular: the card has a client now. A client id
    /// of 0 or less is refused before anything is sent. Any failure rolls everything back.
    void Vincular(int NumeroCartaoRotativo, int IdCliente, bool Desvincular);

    static const QString MensagemClienteNaoInformado;

private:
    T_DmModeloConexao* m_conexao;
};
