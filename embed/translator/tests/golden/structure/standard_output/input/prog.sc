/* Translated onto standard output. */
int main(void)
{
    return 0;
}
