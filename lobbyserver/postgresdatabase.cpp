/*
 * Runs lobby statements on a PostgreSQL connection through libpq. Execute has
 * BuildPostgresStatement rewrite the template and split off its values, sends both apart, and
 * copies the rows out as texts. Transaction commands carry no values and go through Run instead.
 * Both paths turn a failed result into a CDatabaseException with the connection's message, and all
 * calls share the one connection opened by the constructor.
 */
#include "lobbyserver/postgresdatabase.h"

#include <postgresql/libpq-fe.h>

#include <memory>

#include "lobbyserver/lobbydialect.h"
#include "morvanelib/core/exception.h"

namespace {

// Plain ASCII ranges, independent of the locale; bytes of multi-byte characters are no word
// characters and get copied one by one.
bool IsWordCharacter(char character)
{
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9') || character == '_';
}

// Notices such as "already exists, skipping" report no failure.
void IgnoreNotice(void*, const char*) {}

// Lets a unique_ptr clear the result, also when the status check throws.
struct CResultCloser
{
    void operator()(PGresult* result) const { PQclear(result); }
};

// libpq ends its error messages with a line end, which would break up the exception's text.
CString WithoutLineEnd(const char* message)
{
    CString text(message);
    while (text.GetLength() > 0 && text.GetAt(text.GetLength() - 1) == '\n')
        text = text.Mid(0, text.GetLength() - 1);
    return text;
}

} // namespace

// Scans the template once. With a new id and the text ann, "INSERT INTO t (id, user) VALUES (?,
// ?)" becomes "INSERT INTO t (id, \"user\") VALUES (DEFAULT, $1)": the numbers count the
// parameters sent, not the question marks.
CPostgresStatement BuildPostgresStatement(const CLobbyStatement& statement)
{
    const std::string source = GetOrderedTemplate(statement).GetString();
    const auto& values = statement.GetValues();
    CPostgresStatement built;
    size_t next = 0;
    bool inLiteral = false;
    for (size_t index = 0; index < source.size();) {
        const char character = source[index];
        // A doubled quote inside a literal toggles twice and so stays inside. The closing quote
        // has already cleared the flag, hence the second test below.
        if (character == '\'')
            inLiteral = !inLiteral;
        if (inLiteral || character == '\'') {
            built.text += character;
            ++index;
        } else if (character == '?' && next < values.size()) {
            const CLobbyStatement::CValue& value = values[next++];
            if (value.kind == CLobbyStatement::EKind::NewId) {
                // DEFAULT is a keyword, not a value, so it must stand in the text and takes no
                // parameter number.
                built.text += "DEFAULT";
            } else {
                built.parameters.push_back(value.text.GetString());
                built.text += "$" + std::to_string(built.parameters.size());
            }
            ++index;
        } else if (IsWordCharacter(character)) {
            // Takes the whole word before comparing, so that user_id or username is not mistaken
            // for user.
            size_t end = index;
            while (end < source.size() && IsWordCharacter(source[end]))
                ++end;
            const std::string word = source.substr(index, end - index);
            built.text += word == "user" ? "\"user\"" : word;
            index = end;
        } else {
            built.text += character;
            ++index;
        }
    }
    return built;
}

CPostgresDatabase::CPostgresDatabase(const CString& connectionInfo)
    : m_connection(PQconnectdb(connectionInfo.GetCharPtr()))
{
    // libpq hands back a connection object even when connecting fails. It is finished here, after
    // its message is copied, because the destructor does not run when a constructor throws.
    if (PQstatus(m_connection) != CONNECTION_OK) {
        const CString message = WithoutLineEnd(PQerrorMessage(m_connection));
        PQfinish(m_connection);
        m_connection = nullptr;
        throw CDatabaseException(__LINE__, __FILE__, "Could not connect to PostgreSQL: " + message);
    }
    PQsetNoticeProcessor(m_connection, IgnoreNotice, nullptr);
}

CPostgresDatabase::~CPostgresDatabase()
{
    PQfinish(m_connection);
}

CQueryResult CPostgresDatabase::Execute(const CLobbyStatement& statement)
{
    const CPostgresStatement built = BuildPostgresStatement(statement);
    std::vector<const char*> parameters;
    // These pointers borrow from built, which must stay unchanged until the call below returns.
    for (const std::string& parameter : built.parameters)
        parameters.push_back(parameter.c_str());
    // Without parameter types the server infers them from the statement, so numbers may travel as
    // text; the last 0 asks for results as text too.
    const std::unique_ptr<PGresult, CResultCloser> result(
        PQexecParams(m_connection, built.text.c_str(), static_cast<int>(parameters.size()), nullptr,
                     parameters.data(), nullptr, nullptr, 0));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw CDatabaseException(__LINE__, __FILE__, WithoutLineEnd(PQerrorMessage(m_connection)));
    CQueryResult rows;
    const int columns = PQnfields(result.get());
    for (int row = 0; row < PQntuples(result.get()); ++row) {
        CQueryResult::CRow cells;
        // libpq gives an empty text of length 0 for NULL, so the two look alike in a row.
        for (int column = 0; column < columns; ++column)
            cells.Add(CString(PQgetvalue(result.get(), row, column), PQgetlength(result.get(), row, column)));
        rows.AddRow(cells);
    }
    return rows;
}

void CPostgresDatabase::Run(const char* text)
{
    // PQexec accepts several commands in one text, which the deferred BEGIN needs and PQexecParams
    // refuses.
    const std::unique_ptr<PGresult, CResultCloser> result(PQexec(m_connection, text));
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        throw CDatabaseException(__LINE__, __FILE__,
                                 CString(text) + ": " + WithoutLineEnd(PQerrorMessage(m_connection)));
}

// A commit that waits for the disk costs one flush of the log each, which
// bounds a stream of small transactions to the disk's flushes a second.
void CPostgresDatabase::BeginTransaction(ELobbyCommit commit)
{
    // SET LOCAL ends with the transaction, so the next one is back at the session's own setting.
    Run(commit == ELobbyCommit::Deferred ? "BEGIN; SET LOCAL synchronous_commit TO OFF" : "BEGIN");
}

void CPostgresDatabase::CommitTransaction()
{
    Run("COMMIT");
}

void CPostgresDatabase::RollbackTransaction()
{
    Run("ROLLBACK");
}
