| The result list of the collision and search statements: the handles found, ended by -1. The searches
| reach it relative to their own code.
	at	0x483f8
g_result_list:
	.space	512
