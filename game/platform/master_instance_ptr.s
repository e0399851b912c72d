| The variable base of the master instance, whose variables are the scripts' global variables.
	at	0x47caa
g_master_instance:
	.long	0
