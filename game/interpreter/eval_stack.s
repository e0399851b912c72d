| The evaluation stack: 126 words below g_eval_stack, the value A4 takes before every instance's turn;
| pushes go down from there. Array indices, parenthesised values, the values of array destinations and
| the texts of the string items live here for the length of a statement or an expression.
	at	0x47eb8
g_eval_stack_area:
	.space	252
g_eval_stack:
