| The top of the evaluation stack. The stack grows down from here, over the 252 bytes below.
	at	0x47fb4
g_eval_stack:
