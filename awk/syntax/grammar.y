// The grammar of the language.
//
// Every shift/reduce conflict is settled by the precedences below, and the build fails if a new one
// appears. Reduce/reduce conflicts remain in two states, one for `expression` (48 look-aheads) and
// one for `print_expression` (36): a regular-expression literal after ~ or !~ could also be an
// expression, which would match it against $0. The production that takes it as the pattern comes
// first, and so wins. Bison has no %expect-rr outside GLR parsers, so conflicts.cmake has the build
// fail unless `bison -Wconflicts-rr` counts 84 and no other number.

%require "3.8"
%define api.pure full
%token-table
%param {velmora::awk::Scanner& scanner}
%parse-param {velmora::awk::Builder& tree}
%parse-param {velmora::awk::Program& program}
%parse-param {velmora::awk::Diagnostics& diagnostics}

%code requires {
#include "awk/syntax/builder.h"

namespace velmora::awk {
class Scanner;
}
}

%code {
#include "awk/syntax/parser.h"
#include "awk/syntax/scanner.h"

using namespace velmora::awk;

// The stacks hold 150 entries and never grow. Bison keeps one more to spare.
#define YYINITDEPTH 151
#define YYMAXDEPTH YYINITDEPTH

// Drops the offending token, and tells whether there was one. There is none when Bison comes back
// to an error production while it skips tokens, which is no new error.
#define DROP_OFFENDING_TOKEN() (std::exchange(yychar, YYEMPTY) != YYEMPTY)

static int yylex(YYSTYPE* value, Scanner& scanner) { return scanner.yylex(*value); }

static void yyerror(Scanner&, Builder&, Program&, Diagnostics& diagnostics, std::string_view text) {
  diagnostics.yyerror(text == "memory exhausted" ? "yacc stack overflow" : text);
}
}

%union {
  velmora::awk::Node* node;
  velmora::awk::Value* cell;
  velmora::awk::Op op;
  velmora::awk::Builtin function;
  std::size_t index;
  const char* text;
}

%token XBEGIN XEND FUNC NL
%token BREAK CLOSE CONTINUE DELETE DO ELSE EXIT FOR IF NEXT RETURN WHILE
%token GETLINE INDEX MATCHFCN SPLIT SPRINTF SUBSTR
%token AND BOR NOT APPEND EQ GE GT LE LT NE IN POWER DECR INCR INDIRECT
%token <op> ASGNOP MATCHOP PRINT PRINTF SUB GSUB
%token <cell> CALL FIELD IVAR NUMBER STRING VAR VARNF
%token <function> BLTIN
%token <index> ARG
%token <text> REGEXPR

%type <node> item_section item_list item item_pattern block parameter_list
%type <node> statement statement_list simple_statement opt_simple_statement
%type <node> for_statement if_head while_head
%type <node> expression expression_list expression_tuple
%type <node> print_expression print_list print_arguments
%type <node> term operand lvalue variable_name
%type <cell> function_name
%type <op> print_keyword substitute_fn
%type <text> regex_literal

// Loosest first. A production marked LONGEST gives way to any token that can continue it.
%precedence LONGEST
%precedence ASGNOP
%right '?'
%left BOR
%left AND
%nonassoc EQ GE GT LE LT NE MATCHOP IN '|'
// What can begin a term, and so continues a concatenation; and what else can continue something.
%precedence ARG BLTIN CALL FIELD GETLINE GSUB INDEX INDIRECT IVAR MATCHFCN NUMBER SPLIT SPRINTF
            STRING SUB SUBSTR VAR VARNF DECR INCR '('
            '{' ',' ')' ELSE
%left '+' '-'
%left '*' '/' '%'
%precedence UMINUS
%right POWER
// A '!' takes a whole arithmetic term, and nothing that follows that.
%precedence NOT

%%

program:
  item_section { program.item_list = $1; }
| error
  {
    if (DROP_OFFENDING_TOKEN()) {
      diagnostics.brace_report();
      diagnostics.syntax_error(":95:Bailing out");
    }
  }
;

// Tokens that newlines may follow.
and_op: AND | and_op NL ;
or_op: BOR | or_op NL ;
comma: ',' | comma NL ;
do_head: DO | do_head NL ;
else_head: ELSE | else_head NL ;
open_brace: '{' | open_brace NL ;
close_brace: '}' | close_brace NL ;
close_paren: ')' | close_paren NL ;

newlines: NL | newlines NL ;
opt_newlines: %empty | newlines ;
terminator: newlines | ';' opt_newlines ;
separators: NL | ';' | separators NL | separators ';' ;
opt_separators: %empty | separators ;

// Items

item_section:
  opt_separators                          { $$ = nullptr; }
| opt_separators item_list opt_separators { $$ = $2; }
;

item_list:
  item
| item_list opt_separators item { $$ = tree.link_lists($1, $3); }
;

item:
  item_pattern %prec LONGEST { $$ = tree.mknode(Op::Pastat, $1, tree.print_record()); }
| item_pattern block         { $$ = tree.mknode(Op::Pastat, $1, $2); }
| item_pattern ',' item_pattern %prec LONGEST { $$ = tree.range_stmt($1, $3, tree.print_record()); }
| item_pattern ',' item_pattern block         { $$ = tree.range_stmt($1, $3, $4); }
| block        { $$ = tree.mknode(Op::Pastat, nullptr, $1); }
| XBEGIN block { program.begin_list = tree.link_lists(program.begin_list, $2); $$ = nullptr; }
| XEND block   { program.end_list = tree.link_lists(program.end_list, $2); $$ = nullptr; }
| FUNC function_name '(' parameter_list close_paren { tree.begin_function($4); } block
  { tree.define_func(*$2, $7); $$ = nullptr; }
;

item_pattern: expression %prec LONGEST { $$ = tree.as_condition($1); } ;

block: open_brace statement_list '}' { $$ = $2; } ;

function_name:
  VAR  { tree.set_funcname(*$1); $$ = $1; }
| CALL { tree.set_funcname(*$1); $$ = $1; }
;

parameter_list:
  %empty                   { $$ = nullptr; }
| VAR                      { $$ = tree.value_node($1); }
| parameter_list comma VAR { $$ = tree.link_lists($1, tree.value_node($3)); }
;

// Statements

statement_list:
  statement
| statement_list statement { $$ = tree.link_lists($1, $2); }
;

statement:
  BREAK terminator             { $$ = tree.mknode(Op::Break); }
| CONTINUE terminator          { $$ = tree.mknode(Op::Continue); }
| CLOSE expression terminator  { $$ = tree.mknode(Op::Close, $2); }
| EXIT expression terminator   { $$ = tree.mknode(Op::Exit, $2); }
| EXIT terminator              { $$ = tree.mknode(Op::Exit); }
| RETURN expression terminator { $$ = tree.mknode(Op::Return, $2); }
| RETURN terminator            { $$ = tree.mknode(Op::Return); }
| NEXT terminator
  {
    if (tree.in_function()) diagnostics.syntax_error(":97:Next is illegal inside a function");
    $$ = tree.mknode(Op::Next);
  }
| if_head statement else_head statement { $$ = tree.mknode(Op::If, $1, $2, $4); }
| if_head statement %prec LONGEST       { $$ = tree.mknode(Op::If, $1, $2); }
| while_head statement                  { $$ = tree.mknode(Op::For, nullptr, $1, nullptr, $2); }
| do_head statement WHILE '(' expression ')' terminator
  { $$ = tree.mknode(Op::Do, $2, tree.as_condition($5)); }
| for_statement
| open_brace statement_list close_brace { $$ = $2; }
| simple_statement terminator
| ';' opt_newlines { $$ = nullptr; }
;

if_head: IF '(' expression close_paren { $$ = tree.as_condition($3); } ;
while_head: WHILE '(' expression close_paren { $$ = tree.as_condition($3); } ;

for_statement:
  FOR '(' opt_simple_statement ';' expression ';' opt_simple_statement close_paren statement
  { $$ = tree.mknode(Op::For, $3, tree.as_condition($5), $7, $9); }
| FOR '(' opt_simple_statement ';' ';' opt_simple_statement close_paren statement
  { $$ = tree.mknode(Op::For, $3, nullptr, $6, $8); }
| FOR '(' variable_name IN variable_name close_paren statement
  { $$ = tree.mknode(Op::In, $3, tree.make_array($5), $7); }
;

opt_simple_statement:
  %empty { $$ = nullptr; }
| simple_statement
;

simple_statement:
  print_keyword print_arguments '|' term    { $$ = tree.redirected($1, $2, Redirection::ToCommand, $4); }
| print_keyword print_arguments APPEND term { $$ = tree.redirected($1, $2, Redirection::Append, $4); }
| print_keyword print_arguments GT term     { $$ = tree.redirected($1, $2, Redirection::ToFile, $4); }
| print_keyword print_arguments             { $$ = tree.mknode($1, $2); }
| DELETE variable_name '[' expression_list ']'
  { $$ = tree.mknode(Op::Delete, tree.make_array($2), $4); }
| DELETE variable_name
  {
    yyclearin;
    diagnostics.syntax_error(":96:You can only delete array[element]");
    $$ = nullptr;
  }
| expression { $$ = tree.expr_to_stmt($1); }
| error
  {
    if (DROP_OFFENDING_TOKEN()) diagnostics.syntax_error(kIllegalStatement);
    $$ = nullptr;
  }
;

print_keyword: PRINT | PRINTF ;

print_arguments:
  %empty { $$ = tree.record_node(); }
| print_list
| '(' expression_tuple ')' { $$ = $2; }
;

print_list:
  print_expression
| print_list comma print_expression { $$ = tree.link_lists($1, $3); }
;

// Expressions

// Without comparisons and the pipe into getline, whose signs redirect the output here.
print_expression:
  lvalue ASGNOP print_expression { $$ = tree.mknode($2, $1, $3); }
| print_expression '?' print_expression ':' print_expression %prec '?'
  { $$ = tree.mknode(Op::CondExpr, tree.as_condition($1), $3, $5); }
| print_expression or_op print_expression %prec BOR
  { $$ = tree.mknode(Op::Bor, tree.as_condition($1), tree.as_condition($3)); }
| print_expression and_op print_expression %prec AND
  { $$ = tree.mknode(Op::And, tree.as_condition($1), tree.as_condition($3)); }
| NOT print_expression                      { $$ = tree.mknode(Op::Not, tree.as_condition($2)); }
| print_expression MATCHOP regex_literal    { $$ = tree.matching($2, $3, $1); }
| print_expression MATCHOP print_expression { $$ = tree.matching($2, $3, $1); }
| print_expression IN variable_name         { $$ = tree.mknode(Op::InTest, tree.make_array($3), $1); }
| '(' expression_tuple ')' IN variable_name { $$ = tree.mknode(Op::InTest, tree.make_array($5), $2); }
| print_expression term %prec LONGEST       { $$ = tree.mknode(Op::Cat, $1, $2); }
| regex_literal                             { $$ = tree.matching(Op::Match, $1, tree.record_node()); }
| term %prec LONGEST
;

term:
  term '+' term   { $$ = tree.mknode(Op::Add, $1, $3); }
| term '-' term   { $$ = tree.mknode(Op::Minus, $1, $3); }
| term '*' term   { $$ = tree.mknode(Op::Mult, $1, $3); }
| term '/' term   { $$ = tree.mknode(Op::Divide, $1, $3); }
| term '%' term   { $$ = tree.mknode(Op::Mod, $1, $3); }
| term POWER term { $$ = tree.mknode(Op::Power, $1, $3); }
| lvalue DECR     { $$ = tree.mknode(Op::PostDecr, $1); }
| lvalue INCR     { $$ = tree.mknode(Op::PostIncr, $1); }
| operand
;

// What '$' applies to. It has no operator after it, so that $a[i]++ is ($a[i])++.
operand:
  lvalue %prec LONGEST
| NUMBER                        { $$ = tree.value_node($1); }
| STRING                        { $$ = tree.value_node($1); }
| '(' expression ')'            { $$ = $2; }
| '-' term %prec UMINUS         { $$ = tree.mknode(Op::UMinus, $2); }
| '+' term %prec UMINUS         { $$ = $2; }
| DECR lvalue                   { $$ = tree.mknode(Op::PreDecr, $2); }
| INCR lvalue                   { $$ = tree.mknode(Op::PreIncr, $2); }
| BLTIN %prec LONGEST           { $$ = tree.builtin($1, nullptr); }
| BLTIN '(' ')'                 { $$ = tree.builtin($1, nullptr); }
| BLTIN '(' expression_list ')' { $$ = tree.builtin($1, $3); }
| CALL '(' ')'                  { $$ = tree.call($1, nullptr); }
| CALL '(' expression_list ')'  { $$ = tree.call($1, $3); }
| GETLINE lvalue LT term        { $$ = tree.redirected(Op::Getline, $2, Redirection::FromFile, $4); }
| GETLINE LT term               { $$ = tree.redirected(Op::Getline, nullptr, Redirection::FromFile, $3); }
| GETLINE lvalue %prec LONGEST  { $$ = tree.mknode(Op::Getline, $2); }
| GETLINE %prec LONGEST         { $$ = tree.mknode(Op::Getline); }
| INDEX '(' expression comma expression ')' { $$ = tree.mknode(Op::Index, $3, $5); }
| INDEX '(' expression comma regex_literal ')'
  {
    diagnostics.syntax_error(":98:Index() doesn't permit regular expressions");
    $$ = tree.mknode(Op::Index, $3);
  }
| MATCHFCN '(' expression comma regex_literal ')' { $$ = tree.matching(Op::MatchFcn, $5, $3); }
| MATCHFCN '(' expression comma expression ')'    { $$ = tree.matching(Op::MatchFcn, $5, $3); }
| SPLIT '(' expression comma variable_name comma regex_literal ')'
  { $$ = tree.matching(Op::Split, $7, $3, tree.make_array($5)); }
| SPLIT '(' expression comma variable_name comma expression ')'
  { $$ = tree.mknode(Op::Split, $7, $3, tree.make_array($5)); }
| SPLIT '(' expression comma variable_name ')'
  { $$ = tree.mknode(Op::Split, nullptr, $3, tree.make_array($5)); }
| SPRINTF '(' expression_list ')' { $$ = tree.mknode(Op::Sprintf, $3); }
| substitute_fn '(' regex_literal comma expression ')' { $$ = tree.matching($1, $3, $5, tree.record_node()); }
| substitute_fn '(' expression comma expression ')'    { $$ = tree.matching($1, $3, $5, tree.record_node()); }
| substitute_fn '(' regex_literal comma expression comma lvalue ')' { $$ = tree.matching($1, $3, $5, $7); }
| substitute_fn '(' expression comma expression comma lvalue ')'    { $$ = tree.matching($1, $3, $5, $7); }
| SUBSTR '(' expression comma expression comma expression ')' { $$ = tree.mknode(Op::Substr, $3, $5, $7); }
| SUBSTR '(' expression comma expression ')'                  { $$ = tree.mknode(Op::Substr, $3, $5); }
;

substitute_fn: SUB | GSUB ;

expression:
  lvalue ASGNOP expression { $$ = tree.mknode($2, $1, $3); }
| expression '?' expression ':' expression %prec '?'
  { $$ = tree.mknode(Op::CondExpr, tree.as_condition($1), $3, $5); }
| expression or_op expression %prec BOR
  { $$ = tree.mknode(Op::Bor, tree.as_condition($1), tree.as_condition($3)); }
| expression and_op expression %prec AND
  { $$ = tree.mknode(Op::And, tree.as_condition($1), tree.as_condition($3)); }
| NOT expression                   { $$ = tree.mknode(Op::Not, tree.not_null($2)); }
| expression EQ expression         { $$ = tree.mknode(Op::Eq, $1, $3); }
| expression GE expression         { $$ = tree.mknode(Op::Ge, $1, $3); }
| expression GT expression         { $$ = tree.mknode(Op::Gt, $1, $3); }
| expression LE expression         { $$ = tree.mknode(Op::Le, $1, $3); }
| expression LT expression         { $$ = tree.mknode(Op::Lt, $1, $3); }
| expression NE expression         { $$ = tree.mknode(Op::Ne, $1, $3); }
| expression MATCHOP regex_literal { $$ = tree.matching($2, $3, $1); }
| expression MATCHOP expression    { $$ = tree.matching($2, $3, $1); }
| expression IN variable_name      { $$ = tree.mknode(Op::InTest, tree.make_array($3), $1); }
| '(' expression_tuple ')' IN variable_name { $$ = tree.mknode(Op::InTest, tree.make_array($5), $2); }
| expression '|' GETLINE lvalue { $$ = tree.redirected(Op::Getline, $4, Redirection::FromCommand, $1); }
| expression '|' GETLINE %prec LONGEST
  { $$ = tree.redirected(Op::Getline, nullptr, Redirection::FromCommand, $1); }
| expression term %prec LONGEST    { $$ = tree.mknode(Op::Cat, $1, $2); }
| regex_literal %prec LONGEST      { $$ = tree.matching(Op::Match, $1, tree.record_node()); }
| term %prec LONGEST
;

expression_list:
  expression
| expression_list comma expression { $$ = tree.link_lists($1, $3); }
;

expression_tuple:
  expression comma expression       { $$ = tree.link_lists($1, $3); }
| expression_tuple comma expression { $$ = tree.link_lists($1, $3); }
;

// The action needs no look-ahead, so the scanner has read nothing of the literal yet.
regex_literal: '/' { scanner.lex_regmode(); } REGEXPR '/' { $$ = $3; } ;

lvalue:
  variable_name %prec LONGEST
| variable_name '[' expression_list ']' { $$ = tree.mknode(Op::Array, tree.make_array($1), $3); }
| FIELD                                 { $$ = tree.value_node($1); }
| IVAR                                  { $$ = tree.mknode(Op::Indirect, tree.value_node($1)); }
| INDIRECT operand                      { $$ = tree.mknode(Op::Indirect, $2); }
;

variable_name:
  VAR   { $$ = tree.value_node($1); }
| ARG   { $$ = tree.parameter($1); }
| VARNF { $$ = tree.value_node($1, Op::VarNf); }
;

%%

namespace velmora::awk {

std::string token_name(int token) {
  return token < YYerror ? formatted("token %d", token) : yysymbol_name(YYTRANSLATE(token));
}

Program parse_program(Source& source, Variables& variables, Record& record,
                      Diagnostics& diagnostics) {
  Program program;
  Builder tree(program, source, variables, record, diagnostics);
  Scanner scanner(source, tree, variables, record, diagnostics);
  yyparse(scanner, tree, program, diagnostics);
  diagnostics.current_line = source.source_line;
  return program;
}

}  // namespace velmora::awk
