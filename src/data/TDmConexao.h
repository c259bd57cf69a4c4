#pragma once

#include "data/T_DmModeloConexao.h"

/// The client's version number (1.001.070); its generation is 1001.
constexpr qint64 VersaoCliente = 1001070;

/// One entry of the workstation's connection list, as stored (password scrambled).
struct TEntradaConexao
{
    qint64 IdConexao = 0;
    QString NomeServidor;
    QString BancoDados;
    QString UsuarioBD;
    QString SenhaBD;
};

/// Where the active connection entry comes from (the connection list).
class IFonteConexao
{
public:
    virtual ~IFonteConexao() = default;
    virtual TEntradaConexao EntradaAtual() const = 0;
};

/// The process's connection, with the start-up connect routine.
class TDmConexao : public T_DmModeloConexao
{
    Q_OBJECT

public:
    explicit TDmConexao(QObject* parent = nullptr) : T_DmModeloConexao(parent) { }

    /// Connects to the current entry of the connection list: its server, database and user,
    /// the password unscrambled with the entry's key, and the application name
    /// "KelvoModulo (1.001.070)".
    void ConectarBancoConfigurado(const IFonteConexao& fonte);
    static QString NomeAplicacao();
};

/// The one connection of the process (created at start-up; tests set their own).
extern TDmConexao* DmConexao;

/// The given connection, else the process's one; raises when there is none.
T_DmModeloConexao* ConexaoOuPadrao(T_DmModeloConexao* conexao);
