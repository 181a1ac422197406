/* Debug commands run where they stand and leave no trace in the code. */
int main(void)
{
$_eq
$_echo 'one statement'
$_who
    return 0;
}
