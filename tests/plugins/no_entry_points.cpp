// A shared object in the plug-in folder that is not a plug-in.
extern "C" int not_a_plugin(void)
{
    return 1;
}
