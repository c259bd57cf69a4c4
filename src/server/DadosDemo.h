#pragma once

#include <QList>
#include <QString>

class T_DmModeloConexao;

/// A login of the demo school and the password it is created with.
struct TCredencialDemo
{
    QString Login;
    QString Senha;
    QString Descricao; ///< group and canteens, for the admin tool's listing
};

/// The demo school: two canteens, groups with rights, users, cash registers, products with
/// stock and a recipe, suppliers, clients with accounts and cards.
class DadosDemo
{
public:
    /// Seeds the demo school in one transaction (or inside the caller's, when one is open).
    /// Each row is looked up by its natural key first (a canteen's name, a user's login, a
    /// client's permanent card...): a row that already exists is left as it is, and so is
    /// everything that hangs from it (a user's groups, a client's account), so running it
    /// again changes nothing. Returns the number of rows inserted. On failure nothing stays.
    static int Semear(T_DmModeloConexao& conexao);

    /// Adds `quantidade` generated clients (a large school for benchmarks), each with its
    /// account and balance, after the clients that exist: multi-row inserts in one
    /// transaction (or the caller's). Deterministic for a given database state. Returns the
    /// number of clients added.
    static int GerarClientes(T_DmModeloConexao& conexao, int quantidade);

    /// The demo logins, as the tool prints them.
    static const QList<TCredencialDemo>& Credenciais();
};
