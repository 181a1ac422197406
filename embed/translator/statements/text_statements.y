/* The grammar of the statements sent as text: administration, users,
 * tables, views, rules, permits, schemas and database procedures. Part of
 * the grammar that esql.y heads. */

/* ---- Text statements of administration ---- */

alter_group_statement:
    ALTER_GROUP                    { txt_start($1.s, nullptr, 1, 1, "ALTER GROUP"); } sql_names alter_group_change
  ;

alter_group_change:
    add_word users_word sql_column_list
  | drop_word users_word sql_column_list
  | drop_word ALL                  { sql_word($2.s); }
  ;

add_word:
    ADD                            { sql_word($1.s); }
  ;

drop_word:
    DROP                           { sql_word($1.s); }
  ;

users_word:
    NAME                           { sql_soft_word($1.s, "users", "ALTER GROUP"); }
  ;

/* GRANT privileges [ON objects] TO grantees [WITH options]. */
grant_statement:
    grant_start grant_privileges grant_on_opt to_word grantees text_with_opt
  ;

grant_start:
    GRANT                          { txt_start($1.s, nullptr, 1, 0, "GRANT"); }
  ;

grant_privileges:
    all_word                       { grant_all(nullptr); }
  | all_word NAME                  { grant_all($2.s); }
  | privileges
  ;

all_word:
    ALL                            { sql_word($1.s); }
  ;

privileges:
    privilege
  | privileges sql_comma privilege
  ;

privilege:
    DELETE                         { sql_word($1.s); }
  | SELECT                         { sql_word($1.s); }
  | insert_word
  | insert_word sql_column_list    { grant_clause("INSERT"); }
  | EXECUTE                        { sql_word($1.s); grant_clause("EXECUTE"); }
  | REGISTER                       { sql_word($1.s); grant_clause("REGISTER"); }
  | update_word excluding_opt column_list_opt
  | references_word excluding_opt column_list_opt
  | NAME                           { sql_word($1.s); grant_clause($1.s); }
  | NAME INTCONST                  { sql_word($1.s); sql_word($2.s); grant_clause($1.s); }
  ;

insert_word:
    INSERT                         { sql_word($1.s); }
  ;

update_word:
    UPDATE                         { sql_word($1.s); }
  ;

excluding_opt:
    %empty
  | EXCLUDING                      { sql_word($1.s); }
  ;

column_list_opt:
    %empty
  | sql_column_list
  ;

grant_on_opt:
    %empty
  | on_word grant_tables           { grant_on_tables(static_cast<int32_t>($2.i)); }
  | on_word grant_object_kind grant_tables   { grant_on_tables(static_cast<int32_t>($3.i)); }
  | ON_DATABASE                    { sql_word($1.s); grant_on_database($1.s); } grant_tables
  | on_word current_word NAME      { grant_on_current($3.s); }
  ;

on_word:
    ON                             { sql_word($1.s); }
  ;

current_word:
    CURRENT                        { sql_word($1.s); }
  ;

grant_object_kind:
    TABLE                          { sql_word($1.s); }
  | PROCEDURE                      { sql_word($1.s); }
  ;

/* The value counts the tables. */
grant_tables:
    table_name                     { $$.i = 1; }
  | grant_tables sql_comma table_name   { $$.i = $1.i + 1; }
  ;

to_word:
    TO                             { sql_word($1.s); }
  ;

grantees:
    PUBLIC                         { sql_word($1.s); }
  | USER                           { sql_word($1.s); grant_to_user($1.s); } sql_names
  | GROUP                          { sql_word($1.s); grant_to_group(); } sql_names
  | grantee_names                  { grant_to_names(static_cast<int32_t>($1.i)); }
  ;

/* The value counts the names. */
grantee_names:
    sql_name                       { $$.i = 1; }
  | grantee_names sql_comma sql_name   { $$.i = $1.i + 1; }
  ;

text_with_opt:
    %empty
  | with_word_in_column with_options
  ;

/* SET word [object] [WHERE or WITH options]; SET GROUP; SET SESSION. */
set_statement:
    set_start NAME                 { set_first_word($2.s); } set_object_opt set_options_opt
  | set_start GROUP                { sql_word($2.s); set_group(); } set_group_target
  | set_start session_word         { set_session(); } set_authorization_opt set_privileges_opt set_session_mode_opt
  ;

set_start:
    SET                            { txt_start($1.s, nullptr, 0, 1, "SET"); }
  ;

/* The object part after SET's word: ON [table], a second word, two words
 * with up to two values, a change of LOCATIONS, SESSION [word], a string
 * or an integer. */
set_object_opt:
    %empty
  | on_word
  | on_word table_name
  | NAME                           { sql_word($1.s); }
  | set_two_words set_numbers_opt
  | set_locations_change sql_column_list
  | session_word
  | session_word NAME              { sql_word($2.s); }
  | SCONST                         { sql_string($1.s); }
  | INTCONST                       { sql_word($1.s); }
  ;

set_two_words:
    NAME NAME                      { sql_word($1.s); sql_word($2.s); }
  ;

set_numbers_opt:
    %empty
  | sql_integer
  | sql_integer sql_integer
  ;

set_locations_change:
    NAME ADD                       { txt_soft_word($1.s, "locations"); sql_word($2.s); }
  | NAME DROP                      { txt_soft_word($1.s, "locations"); sql_word($2.s); }
  | NAME NAME                      { txt_soft_word($1.s, "locations"); sql_word($2.s); }
  ;

set_group_target:
    sql_name
  | session_word GROUP             { sql_word($2.s); }
  ;

set_options_opt:
    %empty
  | set_where_word set_options
  ;

set_where_word:
    WHERE                          { sql_word($1.s); }
  | WITH                           { sql_word($1.s); }
  ;

set_options:
    set_option
  | set_options sql_comma set_option
  ;

set_option:
    NAME                           { sql_word($1.s); } with_equal set_value
  ;

set_value:
    NAME                           { sql_word($1.s); }
  | SCONST                         { sql_string($1.s); }
  | INTCONST                       { sql_word($1.s); }
  | sql_minus INTCONST             { sql_word($2.s); }
  | ALL                            { sql_word($1.s); }
  | DEFAULT                        { sql_word($1.s); }
  | TABLE                          { sql_word($1.s); }
  | ROLLBACK                       { sql_word($1.s); }
  | ROLLBACK NAME                  { sql_word($1.s); sql_word($2.s); }
  | sql_column_list
  | host_variable                  { txt_host_value(1, E_EQ0064_NOT_TEXT); }
  ;

set_authorization_opt:
    %empty
  | authorization_word set_authorization
  ;

authorization_word:
    AUTHORIZATION                  { sql_word($1.s); }
  ;

set_authorization:
    sql_name
  | SCONST                         { sql_string($1.s); }
  | sql_user
  | host_variable                  { txt_host_value(1, 0); }
  ;

set_privileges_opt:
    %empty
  | privilege_change
  ;

set_session_mode_opt:
    %empty
  | set_where_word set_options
  | READ_ONLY                      { sql_word($1.s); }
  | READ_WRITE                     { sql_word($1.s); }
  ;

/* CREATE VIEW name [columns] AS fullselect [WITH options]. */
create_view_statement:
    CREATE VIEW                    { txt_start($1.s, $2.s, 0, 1, "CREATE VIEW"); }
        table_name column_list_opt view_as_word fullselect text_with_opt
  ;

view_as_word:
    AS                             { sql_word($1.s); }
  ;

/* CREATE [UNIQUE] INDEX name ON table (columns) [WITH options]. */
create_index_statement:
    create_index_start table_name on_word table_name sql_open index_columns sql_close text_with_opt
  ;

create_index_start:
    CREATE INDEX                   { txt_start($1.s, $2.s, 0, 1, "CREATE INDEX"); }
  | CREATE UNIQUE INDEX            { txt_start($1.s, qry_joined($2.s, " ", $3.s), 0, 1, "CREATE INDEX"); }
  ;

index_columns:
    index_column
  | index_columns sql_comma index_column
  ;

index_column:
    sql_name
  | sql_name NAME                  { sql_sort($2.s); }
  ;

/* RAISE DBEVENT event [text] [WITH options]: a host text is a value. */
raise_dbevent_statement:
    RAISE_DBEVENT                  { txt_start($1.s, nullptr, 1, 1, "RAISE DBEVENT"); }
        table_name event_text_opt text_with_opt
  ;

event_text_opt:
    %empty
  | SCONST                         { sql_string($1.s); }
  | host_variable                  { txt_host_value(1, 0); }
  ;

/* HELP and PRINT are refused and still written. */
refused_statement:
    HELP                           { txt_refused($1.s); } refused_names
  | HELP_ALL                       { txt_refused($1.s); }
  | HELP_INTEGRITY                 { txt_refused($1.s); } sql_name refused_names
  | HELP_PERMIT                    { txt_refused($1.s); } sql_name refused_names
  | HELP_VIEW                      { txt_refused($1.s); } sql_name refused_names
  | PRINT                          { txt_refused($1.s); } refused_names
  ;

refused_names:
    %empty
  | refused_names sql_name
  ;

/* CREATE SECURITY_ALARM [name] ON ... [IF results] [WHEN actions]
 * [BY grantees] [RAISE DBEVENT event [text]]. */
security_alarm_statement:
    CREATE_SECURITY_ALARM          { txt_start($1.s, nullptr, 1, 1, "CREATE SECURITY_ALARM"); }
        alarm_name_opt alarm_on alarm_if_opt alarm_when_opt alarm_by_opt alarm_raise_opt
  ;

alarm_name_opt:
    %empty
  | sql_name
  ;

alarm_on:
    on_word table_name             { alarm_on_tables(); }
  | on_word TABLE                  { sql_word($2.s); alarm_on_tables(); } table_name
  | ON_DATABASE                    { sql_word($1.s); alarm_on_tables(); } table_name
  | on_word current_word NAME      { alarm_on_current($3.s); }
  ;

alarm_if_opt:
    %empty
  | IF                             { sql_word($1.s); } alarm_results
  ;

alarm_results:
    NAME                           { alarm_result($1.s); }
  | alarm_results sql_comma NAME   { alarm_result($3.s); }
  ;

alarm_when_opt:
    %empty
  | WHEN                           { sql_word($1.s); } alarm_actions
  ;

alarm_actions:
    alarm_action
  | alarm_actions sql_comma alarm_action
  ;

alarm_action:
    SELECT                         { sql_word($1.s); }
  | DELETE                         { sql_word($1.s); }
  | INSERT                         { sql_word($1.s); }
  | UPDATE                         { sql_word($1.s); }
  | CONNECT                        { sql_word($1.s); }
  | DISCONNECT                     { sql_word($1.s); }
  ;

alarm_by_opt:
    %empty
  | BY                             { sql_word($1.s); } sql_names
  ;

alarm_raise_opt:
    %empty
  | RAISE_DBEVENT                  { sql_word($1.s); } table_name event_text_opt
  ;

/* The statements that name an object, with their WITH clause where one is
 * taken. */
object_statement:
    CREATE_USER                    { txt_start($1.s, nullptr, 1, 1, "CREATE USER"); } sql_name text_with_opt
  | CREATE_PROFILE                 { txt_start($1.s, nullptr, 1, 1, "CREATE PROFILE"); } sql_name text_with_opt
  | CREATE_LOCATION                { txt_start($1.s, nullptr, 1, 1, "CREATE LOCATION"); } sql_name text_with
  | ALTER_LOCATION                 { txt_start($1.s, nullptr, 1, 1, "ALTER LOCATION"); } sql_name text_with
  | CREATE_ROLE                    { txt_start($1.s, nullptr, 1, 1, "CREATE ROLE"); } sql_names text_with
  | CREATE GROUP                   { txt_start($1.s, $2.s, 1, 1, "CREATE GROUP"); } sql_names text_with_opt
  | CREATE_DBEVENT                 { txt_start($1.s, nullptr, 1, 1, "CREATE DBEVENT"); } table_name
  | DROP_USER                      { txt_start($1.s, nullptr, 1, 1, "DROP USER"); } sql_name
  | DROP_LOCATION                  { txt_start($1.s, nullptr, 1, 1, "DROP LOCATION"); } sql_name
  | DROP_DOMAIN                    { txt_start($1.s, nullptr, 1, 1, "DROP DOMAIN"); } sql_name
  | DROP_PROFILE                   { txt_start($1.s, nullptr, 1, 1, "DROP PROFILE"); } sql_name drop_behaviour_opt
  | DROP_ROLE                      { txt_start($1.s, nullptr, 1, 1, "DROP ROLE"); } sql_names
  | DROP GROUP                     { txt_start($1.s, $2.s, 1, 1, "DROP GROUP"); } sql_names
  | DROP_RULE                      { txt_start($1.s, nullptr, 1, 1, "DROP RULE"); } table_name
  | DROP_DBEVENT                   { txt_start($1.s, nullptr, 1, 1, "DROP DBEVENT"); } table_name_opt
  | DROP_SYNONYM                   { txt_start($1.s, nullptr, 0, 1, "DROP SYNONYM"); } more_tables
  | COMMENT_ON                     { txt_start($1.s, nullptr, 1, 1, "COMMENT ON"); } comment_target is_word comment_text
  | RELOCATE                       { txt_start($1.s, nullptr, 1, 1, "RELOCATE"); } sql_name to_word sql_name
  ;

text_with:
    with_word_in_column with_options
  ;

drop_behaviour_opt:
    %empty
  | drop_behaviour
  ;

table_name_opt:
    %empty
  | table_name
  ;

more_tables:
    table_name
  | more_tables sql_comma table_name
  ;

comment_target:
    TABLE                          { sql_word($1.s); } table_name
  | COLUMN                         { sql_word($1.s); } sql_name sql_dot sql_name column_part_opt
  ;

column_part_opt:
    %empty
  | sql_dot sql_name
  ;

is_word:
    IS                             { sql_word($1.s); }
  ;

comment_text:
    SCONST                         { sql_string($1.s); }
  ;

/* ---- Text statements of users, tables, rules, permits and schemas ---- */

administration_statement:
    alter_user_statement
  | alter_table_statement
  | alter_security_audit_statement
  | create_schema_statement
  | create_rule_statement
  | create_permit_statement
  | definition_statement
  | revoke_statement
  | modify_statement
  | register_statement
  | remove_statement
  | drop_rules_statement
  ;

/* ALTER USER, ALTER PROFILE (or ALTER DEFAULT PROFILE) and ALTER ROLE:
 * a privilege change, a WITH clause or both. */
alter_user_statement:
    ALTER_USER                     { txt_start($1.s, nullptr, 1, 1, "ALTER USER"); } sql_name_opt alter_user_change
  | ALTER_PROFILE                  { txt_start($1.s, nullptr, 1, 1, "ALTER PROFILE"); } sql_name_opt alter_user_change
  | ALTER_DEFAULT                  { txt_start($1.s, nullptr, 1, 1, "ALTER PROFILE"); } profile_word alter_user_change
  | ALTER_ROLE                     { txt_start($1.s, nullptr, 1, 1, "ALTER ROLE"); } sql_names alter_user_change
  ;

profile_word:
    NAME                           { txt_soft_word($1.s, "profile"); }
  ;

sql_name_opt:
    %empty
  | sql_name
  ;

alter_user_change:
    privilege_change text_with_opt
  | text_with
  ;

privilege_change:
    add_word privileges_word sql_open index_columns sql_close
  | drop_word privileges_word sql_open index_columns sql_close
  ;

privileges_word:
    NAME                           { txt_soft_word($1.s, "privileges"); }
  ;

/* ALTER TABLE: add a column or a constraint, drop a column or a
 * constraint. */
alter_table_statement:
    ALTER_TABLE                    { txt_start($1.s, nullptr, 1, 1, "ALTER TABLE"); } table_name alter_table_change
  ;

alter_table_change:
    add_word column_definition
  | add_word table_constraint text_with_opt
  | drop_word sql_name cascade_opt
  | drop_word constraint_name drop_behaviour
  ;

cascade_opt:
    %empty
  | CASCADE                        { sql_word($1.s); }
  ;

drop_behaviour:
    RESTRICT                       { sql_word($1.s); }
  | CASCADE                        { sql_word($1.s); }
  ;

/* ALTER SECURITY_AUDIT with a name, RESUME or STOP, a WITH clause, or
 * both. */
alter_security_audit_statement:
    ALTER_SECURITY_AUDIT           { txt_start($1.s, nullptr, 1, 1, "ALTER SECURITY_AUDIT"); } audit_change
  ;

audit_change:
    audit_state
  | audit_state text_with
  | text_with
  ;

audit_state:
    sql_name
  | RESUME                         { sql_word($1.s); }
  | STOP                           { sql_word($1.s); }
  ;

/* CREATE SCHEMA AUTHORIZATION name, then its elements: CREATE TABLE,
 * CREATE VIEW and GRANT, whose words join the schema's text. */
create_schema_statement:
    CREATE SCHEMA                  { txt_schema_start($1.s, $2.s); } authorization_word sql_name schema_elements
  ;

schema_elements:
    %empty
  | schema_elements schema_element
  ;

schema_element:
    create_table_statement
  | create_view_statement
  | grant_statement
  ;

/* CREATE RULE name, fired after table actions or at a time, and the
 * procedure it executes with its parameters. */
create_rule_statement:
    CREATE_RULE                    { txt_start($1.s, nullptr, 1, 1, "CREATE RULE"); }
        table_name rule_event rule_granularity_opt rule_execute PROCEDURE { sql_word($7.s); }
        table_name rule_parameters_opt
  ;

rule_event:
    rule_after rule_actions rule_table_word table_name rule_referencing_opt rule_where_opt
  | at_word SCONST                 { sql_string($2.s); } REPEAT { sql_word($4.s); } SCONST   { sql_string($6.s); }
  ;

rule_after:
    NAME                           { txt_soft_word($1.s, "after"); }
  ;

rule_actions:
    rule_action
  | rule_actions sql_comma rule_action
  ;

rule_action:
    insert_word
  | DELETE                         { sql_word($1.s); }
  | update_word
  | update_word sql_column_list
  ;

rule_table_word:
    INTO                           { sql_word($1.s); }
  | FROM                           { sql_word($1.s); }
  | OF                             { sql_word($1.s); }
  | ON                             { sql_word($1.s); }
  ;

rule_referencing_opt:
    %empty
  | rule_referencing rule_correlation
  | rule_referencing rule_correlation rule_correlation
  ;

rule_referencing:
    NAME                           { txt_soft_word($1.s, "referencing"); }
  ;

rule_correlation:
    rule_old_new view_as_word sql_name
  ;

rule_old_new:
    NAME                           { rule_old_new($1.s); }
  ;

rule_where_opt:
    %empty
  | text_where search_condition
  ;

text_where:
    WHERE                          { sql_word($1.s); }
  ;

at_word:
    AT                             { sql_word($1.s); }
  ;

rule_granularity_opt:
    %empty
  | for_word EACH_ROW              { sql_word($2.s); }
  | for_word EACH_STATEMENT        { sql_word($2.s); }
  ;

for_word:
    FOR                            { sql_word($1.s); }
  ;

rule_execute:
    EXECUTE                        { sql_word($1.s); }
  ;

rule_parameters_opt:
    %empty
  | sql_open rule_parameters sql_close
  ;

rule_parameters:
    rule_parameter
  | rule_parameters sql_comma rule_parameter
  ;

rule_parameter:
    sql_name with_equal rule_value
  ;

/* A constant, a signed constant, a name (a correlation's column among
 * them), a host value, or a function of up to two arguments. */
rule_value:
    rule_argument
  | sql_name sql_open sql_close
  | sql_name sql_open rule_argument sql_close
  | sql_name sql_open rule_argument sql_comma rule_argument sql_close
  ;

rule_argument:
    sql_constant
  | sql_minus sql_number
  | sql_plus sql_number
  | sql_name
  | sql_name sql_dot sql_name
  | host_variable                  { txt_host_value(0, 0); }
  ;

sql_plus:
    OP_PLUS                        { sql_op(" +"); }
  ;

/* CREATE PERMIT privileges ON table TO grantee, with the location, time
 * and day ranges and the condition it is limited to. */
create_permit_statement:
    CREATE PERMIT                  { txt_start($1.s, $2.s, 1, 1, "CREATE PERMIT"); }
        permit_privileges permit_on_word table_name sql_name_opt column_list_opt to_word permit_grantee
        permit_at_opt permit_time_opt permit_days_opt rule_where_opt
  ;

permit_privileges:
    all_word
  | permit_privilege_list
  ;

permit_privilege_list:
    permit_privilege
  | permit_privilege_list sql_comma permit_privilege
  ;

permit_privilege:
    SELECT                         { sql_word($1.s); }
  | UPDATE                         { sql_word($1.s); }
  | DELETE                         { sql_word($1.s); }
  | INSERT                         { sql_word($1.s); }
  ;

permit_on_word:
    on_word
  | of_word
  | to_word
  ;

/* A user, ALL or a string; "public" is a keyword to the scanner. */
permit_grantee:
    sql_name
  | PUBLIC                         { sql_word($1.s); }
  | all_word
  | SCONST                         { sql_string($1.s); }
  ;

permit_at_opt:
    %empty
  | at_word sql_name
  ;

permit_time_opt:
    %empty
  | text_from permit_time to_word permit_time
  ;

permit_time:
    sql_integer sql_colon sql_integer
  ;

sql_colon:
    OP_COLON                       { sql_op($1.s); }
  ;

permit_days_opt:
    %empty
  | on_word sql_name to_word sql_name
  ;

text_from:
    FROM                           { sql_word($1.s); }
  ;

/* The statements that define or drop one kind of object. */
definition_statement:
    CREATE_DOMAIN                  { txt_start($1.s, nullptr, 1, 1, "CREATE DOMAIN"); }
        sql_name is_word column_type column_length_opt not_null_opt text_with_opt
  | CREATE INTEGRITY               { txt_start($1.s, $2.s, 1, 1, "CREATE INTEGRITY"); }
        on_word table_name sql_name_opt is_word search_condition
  | CREATE_LINK                    { txt_start($1.s, nullptr, 1, 1, "CREATE LINK"); }
        table_name column_list_opt text_with_opt
  | CREATE_SYNONYM                 { txt_start($1.s, nullptr, 0, 1, "CREATE SYNONYM"); }
        table_name for_word table_name
  | DECLARE GLOBAL TEMPORARY TABLE
        { txt_start($1.s, "global temporary table", 1, 1, "DECLARE GLOBAL TEMPORARY TABLE"); }
        session_table temporary_table_source ON_COMMIT { sql_word($8.s); } PRESERVE ROWS
        { sql_word($10.s); sql_word($11.s); } text_with
  | DISABLE_SECURITY_AUDIT         { txt_start($1.s, nullptr, 1, 1, "DISABLE SECURITY_AUDIT"); } audit_kind
  | ENABLE_SECURITY_AUDIT          { txt_start($1.s, nullptr, 1, 1, "ENABLE SECURITY_AUDIT"); } audit_kind
  | DROP_LINK                      { txt_start($1.s, nullptr, 1, 1, "DROP LINK"); } sql_names_opt
  | DROP_SECURITY_ALARM            { txt_start($1.s, nullptr, 1, 1, "DROP SECURITY_ALARM"); } alarm_on alarm_ids
  | SAVE                           { txt_start($1.s, nullptr, 1, 1, "SAVE"); } sql_name save_until_opt
  ;

not_null_opt:
    %empty
  | not_word NULL                  { sql_word($2.s); }
  ;

temporary_table_source:
    sql_open table_elements sql_close
  | view_as_word fullselect
  ;

audit_kind:
    ALL                            { sql_word($1.s); }
  | TABLE                          { sql_word($1.s); }
  | VIEW                           { sql_word($1.s); }
  | PROCEDURE                      { sql_word($1.s); }
  | USER                           { sql_word($1.s); }
  | sql_name
  ;

sql_names_opt:
    %empty
  | sql_names
  ;

alarm_ids:
    ALL                            { sql_word($1.s); }
  | alarm_id_list
  ;

alarm_id_list:
    alarm_id
  | alarm_id_list sql_comma alarm_id
  ;

alarm_id:
    sql_integer
  | sql_name
  ;

save_until_opt:
    %empty
  | UNTIL                          { sql_word($1.s); } NAME { sql_word($3.s); } sql_integer sql_integer
  ;

/* REVOKE [GRANT OPTION FOR] privileges [ON objects] FROM grantees
 * [RESTRICT or CASCADE]: GRANT's privileges and grantees, without their
 * clause flags. */
revoke_statement:
    REVOKE                         { revoke_start($1.s); }
        grant_option_for_opt revoke_privileges revoke_on_opt text_from grantees drop_behaviour_opt
  ;

grant_option_for_opt:
    %empty
  | GRANT                          { sql_word($1.s); } NAME { txt_soft_word($3.s, "option"); } for_word
  ;

revoke_privileges:
    privileges
  | all_word                       { revoke_all(nullptr); }
  | all_word NAME                  { revoke_all($2.s); }
  ;

revoke_on_opt:
    %empty
  | on_word grant_object_kind sql_names
  | on_word database_word sql_names
  | ON_DATABASE                    { sql_word($1.s); } sql_names
  | on_word sql_names
  | on_word current_word NAME      { txt_soft_word($3.s, "installation"); }
  ;

database_word:
    NAME                           { txt_soft_word($1.s, "database"); }
  ;

/* MODIFY [TABLE] table TO structure [UNIQUE] [ON keys] [WHERE or WITH
 * options], or MODIFY table WITH options. */
modify_statement:
    MODIFY                         { txt_start($1.s, nullptr, 1, 1, "MODIFY"); } modify_table_word table_name modify_change
  ;

modify_table_word:
    %empty
  | TABLE                          { sql_word($1.s); }
  ;

modify_change:
    to_word modify_structure modify_unique_opt modify_keys_opt modify_options_opt
  | text_with
  ;

modify_structure:
    with_options
  | RELOCATE                       { sql_word($1.s); }
  ;

modify_unique_opt:
    %empty
  | UNIQUE                         { sql_word($1.s); }
  ;

modify_keys_opt:
    %empty
  | on_word index_columns
  ;

modify_options_opt:
    %empty
  | set_where_word with_options
  ;

/* REGISTER an object or an index as a link to another source; REGISTER
 * DBEVENT. */
register_statement:
    register_start register_object table_name register_columns_opt register_link
  | register_start register_index sql_name on_word sql_name index_columns_opt register_link
  | REGISTER_DBEVENT               { txt_start($1.s, nullptr, 1, 1, "REGISTER DBEVENT"); } table_name
  ;

index_columns_opt:
    %empty
  | sql_open index_columns sql_close
  ;

register_start:
    REGISTER                       { txt_start($1.s, nullptr, 0, 0, "REGISTER"); }
  ;

register_object:
    %empty                         { stmt_flags(0, 1, "REGISTER"); }
  | TABLE                          { sql_word($1.s); stmt_flags(0, 1, "REGISTER"); }
  | VIEW                           { sql_word($1.s); stmt_flags(0, 1, "REGISTER"); }
  | PROCEDURE                      { sql_word($1.s); stmt_flags(0, 1, "REGISTER"); }
  ;

register_index:
    INDEX                          { sql_word($1.s); stmt_flags(0, 1, "REGISTER INDEX"); }
  | unique_word INDEX              { sql_word($2.s); stmt_flags(0, 1, "REGISTER INDEX"); }
  ;

register_columns_opt:
    %empty
  | sql_open register_columns sql_close   { register_columns_end(static_cast<int32_t>($2.i)); }
  ;

/* The value ORs the columns' masks. */
register_columns:
    register_column
  | register_columns sql_comma register_column   { $$.i = $1.i | $3.i; }
  ;

register_column:
    column_definition
  | column_definition is_word SCONST   { sql_string($3.s); }
  ;

register_link:
    view_as_word link_word register_source_opt text_with_opt
  ;

link_word:
    NAME                           { txt_soft_word($1.s, "link"); }
  ;

register_source_opt:
    %empty
  | text_from table_name
  | text_from SCONST               { sql_string($2.s); }
  ;

/* REMOVE [TABLE, VIEW, INDEX or PROCEDURE] name; REMOVE DBEVENT name. */
remove_statement:
    REMOVE                         { txt_start($1.s, nullptr, 0, 1, "REMOVE"); } remove_object table_name
  | REMOVE_DBEVENT                 { txt_start($1.s, nullptr, 1, 1, "REMOVE DBEVENT"); } table_name
  ;

remove_object:
    %empty
  | TABLE                          { sql_word($1.s); }
  | VIEW                           { sql_word($1.s); }
  | INDEX                          { sql_word($1.s); }
  | PROCEDURE                      { sql_word($1.s); }
  ;

/* DROP INTEGRITY or DROP PERMIT ON [TABLE, PROCEDURE or a kind word] table
 * with their numbers or ALL. */
drop_rules_statement:
    DROP INTEGRITY                 { txt_start($1.s, $2.s, 1, 1, "DROP INTEGRITY"); } drop_rules_on drop_numbers
  | DROP PERMIT                    { txt_start($1.s, $2.s, 1, 1, "DROP PERMIT"); } drop_rules_on drop_numbers
  ;

drop_rules_on:
    on_word table_name
  | on_word grant_object_kind table_name
  | on_word sql_name table_name
  ;

drop_numbers:
    ALL                            { sql_word($1.s); }
  | drop_number_list
  ;

drop_number_list:
    sql_integer
  | drop_number_list sql_comma sql_integer
  ;

/* ---- Database procedures ---- */

/* The body is read raw after the name, before any lookahead. */
create_procedure_statement:
    CREATE PROCEDURE               { txt_start($1.s, $2.s, 1, 1, "CREATE PROCEDURE"); } procedure_name
  ;

procedure_name:
    NAME                           { GR_NO_LOOKAHEAD(); proc_create($1.s); }
  ;

drop_procedure_statement:
    DROP PROCEDURE                 { txt_start($1.s, $2.s, 1, 1, "DROP PROCEDURE"); }
        table_name                 { proc_drop($4.s); } more_procedures
  ;

more_procedures:
    %empty
  | more_procedures sql_comma table_name
  ;
